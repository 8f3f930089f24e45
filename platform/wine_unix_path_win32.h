#pragma once
// Wine lists Linux names as they are, also names holding control characters
// or the characters *?<>|" that the system takes for wildcards, which no
// Windows path may hold; Wine opens such a name only by its Linux path, under
// its "\\?\unix\" prefix.

#include <string>

// Whether Wine opens a name holding this character only by its Linux path.
bool OpensOnlyOnLinux(wchar_t c);

// Whether a name of the full "\\?\" path holds a character that Wine opens
// only by the Linux path.
bool NeedsLinuxPath(const std::wstring& path);

// The "\\?\unix\" form of a full "\\?\" path under Wine: the part before the
// first name that needs it turned into its Linux path through that drive's
// own mapping, the rest kept. Empty on Windows itself and when Wine cannot
// convert the part.
std::wstring WineUnixPath(const std::wstring& path);
