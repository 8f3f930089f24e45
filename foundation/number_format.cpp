#include "foundation/number_format.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kGroupBuffers = 4;
constexpr int kBufferBytes = 128;

// The scan thread and the UI thread format at the same time, so buffers are per thread.
thread_local char groupBuffers[kGroupBuffers][kBufferBytes];
thread_local int nextGroupBuffer = 0;
thread_local char sizeBuffer[kBufferBytes];

// Converting an out-of-range double to an integer is undefined, so clamp first.
int32_t TruncateToInt32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483648.0) {
        return INT32_MAX;
    }
    if (value <= -2147483649.0) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

}  // namespace

const char* GroupThousands(int32_t value) {
    char* buffer = groupBuffers[nextGroupBuffer];
    nextGroupBuffer = (nextGroupBuffer + 1) % kGroupBuffers;

    // INT32_MIN has no int32 magnitude, hence int64.
    int64_t magnitude = value;
    const char* sign = "";
    if (magnitude < 0) {
        magnitude = -magnitude;
        sign = "-";
    }
    const int units = static_cast<int>(magnitude % 1000);
    magnitude /= 1000;
    const int thousands = static_cast<int>(magnitude % 1000);
    magnitude /= 1000;
    const int millions = static_cast<int>(magnitude % 1000);
    magnitude /= 1000;
    const int billions = static_cast<int>(magnitude % 1000);

    if (billions != 0) {
        std::snprintf(buffer, kBufferBytes, "%s%d,%03d,%03d,%03d", sign, billions, millions,
                      thousands, units);
    } else if (millions != 0) {
        std::snprintf(buffer, kBufferBytes, "%s%d,%03d,%03d", sign, millions, thousands, units);
    } else if (thousands != 0) {
        std::snprintf(buffer, kBufferBytes, "%s%d,%03d", sign, thousands, units);
    } else {
        std::snprintf(buffer, kBufferBytes, "%s%d", sign, units);
    }
    return buffer;
}

const char* SizeText(double bytes) {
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
    std::snprintf(sizeBuffer, kBufferBytes, "%s %s", GroupThousands(TruncateToInt32(quantity)),
                  unit);
    return sizeBuffer;
}
