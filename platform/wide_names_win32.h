#pragma once
// Between the program's ANSI texts and the system's wide ones, for listing
// folders.

#include <windows.h>

#include <string>

// The name in the ANSI code page, only when that text converts back to
// exactly the same name (no best-fit look-alikes, no replacement marks);
// false otherwise or when it does not fit.
bool ToAnsiExactly(const wchar_t* name, int length, char* out, int size);

// The name with every character that has no exact ANSI form written as
// "<hhhh>", its UTF-16 code in hexadecimal: no Windows name holds a '<', so
// the text names this entry and no other, and WideLongPath turns it back.
// False when it does not fit.
bool ToAnsiEscaped(const wchar_t* name, int length, char* out, int size);

// Ends the text of a name that has no ANSI text naming it: no Windows name
// holds a '<', and no search accepts a path with this in it.
constexpr char kUnreadableMark[] = "<?>";

// As much of the name as converts, followed by kUnreadableMark.
void ToAnsiMarked(const wchar_t* name, int length, char* out, int size);

// The ANSI path as a wide path for the wide calls: "<hhhh>" read back as the
// character it stands for, separators turned into "\", repeated ones
// dropped, and the "\\?\" prefix that lifts the MAX_PATH
// limit (relative paths made full first). Empty when the path cannot be
// converted.
std::wstring WideLongPath(const char* path);
