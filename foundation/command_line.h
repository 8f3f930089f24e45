#pragma once
// The program's own arguments, split as the Windows C runtime splits them.

#include <string>

// The first argument of a command line without the program's name (WinMain's
// lpCmdLine): quotes group spaces and are dropped, 2n backslashes before a
// quote are n and the quote is a quote, 2n + 1 are n and a literal quote;
// backslashes elsewhere are themselves, so "C:\My Folder" and \\?\C:\x come
// through as written. False when there is none.
bool FirstArgument(const char* commandLine, std::string* argument);
