#pragma once
// Path bytes as valid UTF-8 text and back, for the saved-scan file. A path is
// ANSI bytes in the Windows build and any bytes on the host, while JSON needs
// UTF-8: bytes that already form well-formed UTF-8 are kept as they are, and
// every other byte, and "%" itself, is written as "%" and two hex digits.

#include <string>

// Always valid UTF-8; decoding it gives the same bytes back.
std::string EncodePathBytes(const char* bytes);

// False when a "%" is not followed by two hex digits or the bytes would hold
// a NUL, which no path can.
bool DecodePathBytes(const std::string& text, std::string* bytes);
