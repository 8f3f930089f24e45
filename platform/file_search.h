#pragma once
// Directory search: FindFirstFileA, FindNextFileA and FindClose.
//
// On Windows these are the system's functions. The host half reads the
// directory with opendir/readdir and fstatat and fills the entry as Windows
// would, with these rules:
//  - the pattern is a folder followed by "\*" or "/*"; "/" and "\" are both
//    separators, and a listed name that holds a "\" is handed up escaped (see
//    host_path.h), so it stays one component when searched again;
//  - "." and ".." are listed, as on Windows;
//  - symbolic links are not followed: a link is a file of the link's own size
//    (as du counts it), so a link cycle cannot be entered, and a folder that
//    is a link by the time it is searched reads as empty; only the folder that
//    starts a descent (see folder_descent_posix.h) is searched through a link;
//  - a folder already open further up the descent (a bind mount of a folder
//    inside itself) reads as empty;
//  - files also carry their link count and identity (device and inode), so
//    that a file of several names can be counted once;
//  - entries that vanish between listing and fstatat are left out;
//  - a search that fails leaves errno saying why: EACCES, ENOENT or ENOTDIR
//    (gone), ELOOP (a link below the descent's root), EXDEV (a folder the
//    descent entered already), ENAMETOOLONG (the path does not fit);
//  - only the directory attribute, the two size halves, the last write time
//    (of files) and the name are set.

#include "platform/win32_types.h"

#ifndef _WIN32
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    char cFileName[MAX_PATH];
    // The host's own: 1, 0, 0 for folders.
    uint32_t linkCount;
    uint64_t device;
    uint64_t inode;
};

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* entry);
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* entry);
BOOL FindClose(HANDLE search);
#endif
