/*
 * Emulates three Windows volume calls on a Linux host. The drive strings come from the mount
 * table: the root first, then each further mount point with storage, each followed by "/" and a
 * null, with one more null ending the list. Free space comes from statvfs of the path once
 * HostPath has converted it, and SetErrorMode only swaps a stored value.
 */
#include <mntent.h>
#include <sys/statvfs.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host_path.h"
#include "platform/volumes.h"

namespace {

std::atomic<UINT> errorMode{0};

bool HoldsStorage(const char* mountPoint) {
    struct statvfs info;
    // File systems that report zero blocks, as pseudo file systems do, are left out.
    return statvfs(mountPoint, &info) == 0 && info.f_blocks > 0;
}

// The root file system first, whatever the mount table says (a chroot's
// table may not list "/"), then the others in the table's order.
std::vector<std::string> MountPoints(const char* tablePath) {
    std::vector<std::string> points{"/"};
    FILE* table = setmntent(tablePath, "r");
    if (table == nullptr) return points;
    while (const mntent* m = getmntent(table)) {
        const std::string point = m->mnt_dir;
        bool known = false;
        // A point mounted over more than once is listed once, at its first place.
        for (const std::string& p : points) known = known || p == point;
        if (!known && HoldsStorage(m->mnt_dir)) points.push_back(point);
    }
    endmntent(table);
    return points;
}

}  // namespace

DWORD GetLogicalDriveStringsA(DWORD bufferLength, char* buffer) {
    return DriveStringsFromMountTable("/proc/self/mounts", bufferLength, buffer);
}

DWORD DriveStringsFromMountTable(const char* tablePath, DWORD bufferLength, char* buffer) {
    std::string list;
    for (const std::string& point : MountPoints(tablePath)) {
        list += point;
        list += '/';
        list += '\0';
    }
    // As on Windows: the characters needed, the final terminator not counted;
    // a buffer that is too small is left untouched.
    const DWORD needed = static_cast<DWORD>(list.size());
    // For example, "/" and "/home" give "//\0/home/\0", 10 characters, so the buffer needs 11 to
    // also hold the final terminator, and 11 is returned when it is smaller.
    if (buffer == nullptr || needed + 1 > bufferLength) return needed + 1;
    memcpy(buffer, list.data(), list.size());
    buffer[needed] = '\0';
    return needed;
}

BOOL GetDiskFreeSpaceExA(const char* path, ULARGE_INTEGER* freeBytesAvailableToCaller,
                         ULARGE_INTEGER* totalBytes, ULARGE_INTEGER* totalFreeBytes) {
    char hostPath[PATH_MAX];
    if (path == nullptr || !HostPath(path, hostPath, sizeof hostPath)) return FALSE;
    struct statvfs info;
    if (statvfs(hostPath, &info) != 0) return FALSE;
    // The block counts are in units of f_frsize, not f_bsize, so that is what scales them.
    const uint64_t unit = info.f_frsize;
    if (freeBytesAvailableToCaller) freeBytesAvailableToCaller->QuadPart = info.f_bavail * unit;
    if (totalBytes) totalBytes->QuadPart = info.f_blocks * unit;
    if (totalFreeBytes) totalFreeBytes->QuadPart = info.f_bfree * unit;
    return TRUE;
}

// Returns the previous mode, as the Windows call does.
UINT SetErrorMode(UINT mode) { return errorMode.exchange(mode); }
