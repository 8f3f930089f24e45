#pragma once

#include <cstdint>

// Both return per-thread buffers: GroupThousands rotates through four, so up to
// four of its results stay valid at once on one thread; each SizeText call uses
// one of those four plus its own buffer, which the next SizeText call overwrites.

// 1234567 -> "1,234,567"; negatives get a leading '-'.
const char* GroupThousands(int32_t value);

// Byte count in kb, mb or gb to at least three significant figures, rounded
// to nearest: 2057824 -> "1.96 mb", 2000000 -> "1,953 kb", 500 -> "0.488 kb";
// a negative count keeps its sign and takes the unit of its magnitude.
// Bounded at 2^53 bytes, as every byte figure is (foundation/byte_figures.h).
const char* SizeText(double bytes);
