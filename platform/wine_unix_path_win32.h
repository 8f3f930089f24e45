#pragma once
// Wine lists Linux names as they are, also names holding control characters,
// which no Windows path may hold; Wine opens such a name only by its Linux
// path, under its "\\?\unix\" prefix.

#include <string>

// Whether the path holds a character below 0x20.
bool HoldsControlCharacter(const std::wstring& path);

// The "\\?\unix\" form of a full "\\?\" path under Wine: the part before the
// first name holding a control character turned into its Linux path, the
// rest kept. Empty on Windows itself and when Wine cannot convert the part.
std::wstring WineUnixPath(const std::wstring& path);
