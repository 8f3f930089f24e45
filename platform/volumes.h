#pragma once
// Drives and volumes: GetLogicalDriveStringsA, GetDiskFreeSpaceExA and
// SetErrorMode. On Windows they are the system's own. On the host:
//  - the drives are the root file system, then the other mounted file systems
//    that hold storage, each reported as its mount point followed by "/" (so
//    that dropping the last character, as for "C:\", gives the mount point
//    itself);
//  - the volume figures come from statvfs of the path ("\" read as "/");
//  - SetErrorMode only remembers the mode, since there are no such dialogs.

#include "platform/win32_types.h"

#ifndef _WIN32
constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;

union ULARGE_INTEGER {
    uint64_t QuadPart;
};

DWORD GetLogicalDriveStringsA(DWORD bufferLength, char* buffer);
// The same from the given mount table instead of the process's own.
DWORD DriveStringsFromMountTable(const char* tablePath, DWORD bufferLength, char* buffer);
BOOL GetDiskFreeSpaceExA(const char* path, ULARGE_INTEGER* freeBytesAvailableToCaller,
                         ULARGE_INTEGER* totalBytes, ULARGE_INTEGER* totalFreeBytes);
UINT SetErrorMode(UINT mode);
#endif
