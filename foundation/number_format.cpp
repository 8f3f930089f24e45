#include "foundation/number_format.h"

#include <cstdio>

#include "foundation/byte_figures.h"

namespace {

constexpr int kGroupBuffers = 4;
constexpr int kBufferBytes = 128;

// The scan thread and the UI thread format at the same time, so buffers are per thread.
thread_local char groupBuffers[kGroupBuffers][kBufferBytes];
thread_local int nextGroupBuffer = 0;
thread_local char sizeBuffer[kBufferBytes];

char* NextGroupBuffer() {
    char* buffer = groupBuffers[nextGroupBuffer];
    nextGroupBuffer = (nextGroupBuffer + 1) % kGroupBuffers;
    return buffer;
}

// Writes value with a comma between each three digits; a 64-bit value takes
// at most 26 characters, far within the buffer.
const char* Grouped(int64_t value) {
    char* buffer = NextGroupBuffer();
    // INT64_MIN has no int64 magnitude, hence the unsigned one.
    uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char digits[32];
    int n = 0;
    do {
        if (n % 4 == 3) digits[n++] = ',';
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int out = 0;
    if (value < 0) buffer[out++] = '-';
    while (n > 0) buffer[out++] = digits[--n];
    buffer[out] = '\0';
    return buffer;
}

}  // namespace

const char* GroupThousands(int32_t value) { return Grouped(value); }

const char* SizeText(double bytes) {
    // Bounded as every byte figure is, so the whole number of units fits an
    // int64 (2^53 bytes are 8,388,608 gb).
    bytes = ShownBytes(bytes);
    double quantity;
    const char* unit;
    if (bytes > 2000000000.0) {
        quantity = bytes / 1073741824.0;
        unit = "gb";
    } else if (bytes > 2000000.0) {
        quantity = bytes / 1048576.0;
        unit = "mb";
    } else {
        quantity = bytes / 1024.0;
        unit = "kb";
    }
    std::snprintf(sizeBuffer, kBufferBytes, "%s %s", Grouped(static_cast<int64_t>(quantity)), unit);
    return sizeBuffer;
}
