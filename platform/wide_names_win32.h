#pragma once
// Between the program's texts (in NameCodePage(), UTF-8 where the manifest is
// honoured) and the system's wide ones, for listing folders.

#include <windows.h>

#include <string>

#include "platform/wide_route_win32.h"

// Whether every character of the name is one that Windows names may hold: no
// control character and none of <>:"/\|?*. Wine lists Linux names as they
// are.
bool IsWindowsName(const wchar_t* name, int length);

// The name in the program's code page, only when that text converts back to
// exactly the same name (no best-fit look-alikes, no replacement marks);
// false otherwise or when it does not fit.
bool ToAnsiExactly(const wchar_t* name, int length, char* out, int size);

// The name with every character that has no exact form in the program's code
// page (a lone surrogate, say) or that no Windows name may hold written as
// "<hhhh>", its UTF-16 code in hexadecimal: no Windows name holds a '<', so
// the text names this entry and no other, and WideLongPath turns it back.
// False when it does not fit.
bool ToAnsiEscaped(const wchar_t* name, int length, char* out, int size);

// Ends the text of a name that has no ANSI text naming it: no Windows name
// holds a '<', and no search accepts a path with this in it.
constexpr char kUnreadableMark[] = "<?>";

// As much of the name as converts, followed by kUnreadableMark.
void ToAnsiMarked(const wchar_t* name, int length, char* out, int size);

// The program's path as the wide calls reach it: separators turned into "\",
// repeated ones dropped, the names "." and ".." resolved as the system does,
// the "\\?\" prefix that lifts the MAX_PATH limit (relative paths made full
// first), and last each "<hhhh>" read back as the name character it stands
// for. A path whose names hold a character that Wine opens only by the Linux
// path starts at that path; from the first name holding a "\" on, the names
// are reached one by one (see wide_route_win32.h). False when the path cannot
// be converted or an escape stands for "/" or NUL, which no name holds.
bool WideRouteOf(const char* path, WideRoute* route);

// The route's start when the path needs no names below it; empty otherwise
// (an escape standing for "\") and when WideRouteOf fails.
std::wstring WideLongPath(const char* path);

// The program's path as the shell is handed it: WideLongPath without its
// "\\?\" prefix when the rest fits MAX_PATH, since the shell's parsing
// refuses the prefix (SHParseDisplayName answers E_INVALIDARG under Wine);
// a longer path in its short form when that fits; else the prefixed path,
// which the shell may still refuse (Wine's does, as it expands short names
// again). Paths under Wine's "\\?\unix\" keep it. Empty when WideLongPath
// is.
std::wstring WideShellPath(const char* path);
