#include "foundation/number_format.h"

#include <cmath>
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
void WriteGrouped(int64_t value, char* buffer) {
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
}

const char* Grouped(int64_t value) {
    char* buffer = NextGroupBuffer();
    WriteGrouped(value, buffer);
    return buffer;
}

// Whole bytes: a smallest magnitude of one byte bounds the decimals below.
constexpr int kMostDecimals = 6;

int64_t PowerOfTen(int exponent) {
    int64_t power = 1;
    while (exponent-- > 0) power *= 10;
    return power;
}

// quantity rounded to nearest at its third significant figure, with as many
// decimals as that takes and none past it: 0.000977, 0.488, 1.96, 19.6, 196,
// 1,953. A whole part of more than three digits keeps all of them.
void WriteFigure(double quantity, char* buffer) {
    const double magnitude = std::fabs(quantity);
    int decimals = 0;
    for (double least = 100.0; magnitude < least && decimals < kMostDecimals; least /= 10.0) {
        ++decimals;
    }
    int64_t scaled = std::llround(magnitude * static_cast<double>(PowerOfTen(decimals)));
    // 9.996 rounds to 10.00: one decimal fewer keeps three figures.
    if (decimals > 0 && scaled >= 1000) {
        --decimals;
        scaled = std::llround(magnitude * static_cast<double>(PowerOfTen(decimals)));
    }
    if (scaled == 0) {
        std::snprintf(buffer, kBufferBytes, "0");
        return;
    }
    const int64_t unit = PowerOfTen(decimals);
    char whole[32];  // a grouped int64 takes at most 27
    WriteGrouped(scaled / unit, whole);
    const char* sign = quantity < 0.0 ? "-" : "";
    if (decimals == 0) {
        std::snprintf(buffer, kBufferBytes, "%s%s", sign, whole);
    } else {
        std::snprintf(buffer, kBufferBytes, "%s%s.%0*d", sign, whole, decimals,
                      static_cast<int>(scaled % unit));
    }
}

}  // namespace

const char* GroupThousands(int32_t value) { return Grouped(value); }

const char* SizeText(double bytes) {
    // Bounded as every byte figure is (2^53 bytes are 8,388,608 gb); a
    // fraction of a byte is no figure anyone counts.
    bytes = std::round(ShownBytes(bytes));
    // The unit follows the magnitude, so a change shows as its size does.
    const double magnitude = std::fabs(bytes);
    double quantity;
    const char* unit;
    if (magnitude > 2000000000.0) {
        quantity = bytes / 1073741824.0;
        unit = "gb";
    } else if (magnitude > 2000000.0) {
        quantity = bytes / 1048576.0;
        unit = "mb";
    } else {
        quantity = bytes / 1024.0;
        unit = "kb";
    }
    char* figure = NextGroupBuffer();
    WriteFigure(quantity, figure);
    std::snprintf(sizeBuffer, kBufferBytes, "%s %s", figure, unit);
    return sizeBuffer;
}
