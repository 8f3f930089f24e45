#pragma once
// Directory search: FindFirstFileA, FindNextFileA and FindClose.
//
// On Windows these are the system's functions. The host half reads the
// directory with opendir/readdir and fstatat and fills the entry as Windows
// would, with these rules:
//  - the pattern is a folder followed by "\*" or "/*"; "/" and "\" are both
//    separators, so a host name that contains a backslash cannot be searched;
//  - "." and ".." are listed, as on Windows;
//  - symbolic links are not followed: a link is a file of the link's own size
//    (as du counts it), so a link cycle cannot be entered;
//  - entries that vanish between listing and fstatat are left out;
//  - only the directory attribute, the two size halves and the name are set.

#include "platform/win32_types.h"

#ifndef _WIN32
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    char cFileName[MAX_PATH];
};

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* entry);
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* entry);
BOOL FindClose(HANDLE search);
#endif
