#pragma once
// Byte figures. The tree sums its sizes in doubles, which hold every whole
// count up to 2^53 and round past it, while the types and the largest files
// count in integers. So that the three agree at any size, a figure is exact
// up to kExactBytes and stops there: integer sums stop one past it (so that
// a save can tell a sum that passed the bound), and every figure shown or
// written is at most kExactBytes.

#include <cstdint>

constexpr uint64_t kExactBytes = uint64_t{1} << 53;

// a + b, stopping one past kExactBytes.
constexpr uint64_t AddedBytes(uint64_t a, uint64_t b) {
    constexpr uint64_t past = kExactBytes + 1;
    a = a < past ? a : past;
    b = b < past ? b : past;
    return a + b < past ? a + b : past;
}

// a - b, at least 0; a sum past the bound stays there, since what it held is
// not known.
constexpr uint64_t TakenBytes(uint64_t a, uint64_t b) {
    if (a > kExactBytes) return a;
    return a > b ? a - b : 0;
}

constexpr bool IsPastExactBytes(uint64_t bytes) { return bytes > kExactBytes; }

// The figure as it is shown and written: from -kExactBytes to kExactBytes
// (a change may be negative), NaN as 0.
constexpr double ShownBytes(double bytes) {
    constexpr double bound = static_cast<double>(kExactBytes);
    if (!(bytes == bytes)) return 0.0;
    return bytes > bound ? bound : bytes < -bound ? -bound : bytes;
}
