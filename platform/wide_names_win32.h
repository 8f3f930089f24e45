#pragma once
// Between the program's ANSI texts and the system's wide ones, for listing
// folders.

#include <windows.h>

#include <string>

// The name in the ANSI code page, only when that text converts back to
// exactly the same name (no best-fit look-alikes, no replacement marks);
// false otherwise or when it does not fit.
bool ToAnsiExactly(const wchar_t* name, int length, char* out, int size);

// The name with every character that has no exact ANSI form written as '?';
// it always holds a '?' when the name did not convert exactly.
void ToAnsiMarked(const wchar_t* name, int length, char* out, int size);

// The ANSI path as a wide path for the wide calls: separators turned into
// "\", repeated ones dropped, and the "\\?\" prefix that lifts the MAX_PATH
// limit (relative paths made full first). Empty when the path cannot be
// converted.
std::wstring WideLongPath(const char* path);
