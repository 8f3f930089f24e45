#pragma once
// The program's own arguments, split as the Windows C runtime splits them.

#include <string>

// The first argument of a command line without the program's name (WinMain's
// lpCmdLine): quotes group spaces and are dropped, 2n backslashes before a
// quote are n and the quote is a quote, 2n + 1 are n and a literal quote;
// backslashes elsewhere are themselves, so "C:\My Folder" and \\?\C:\x come
// through as written. False when there is none.
bool FirstArgument(const char* commandLine, std::string* argument);

// The first argument taken as a path: as FirstArgument, but a final quote is
// the backslash it follows. The shell gives a drive as "D:\" in quotes, whose
// backslash the runtime reads as quoting the closing quote; no Windows path
// holds a quote, so nothing else is lost.
bool PathArgument(const char* commandLine, std::string* path);
