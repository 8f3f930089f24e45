#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/file_search.h"
#include "platform/folder_descent_posix.h"
#include "platform/host_path.h"

namespace {

struct DirectorySearch {
    DIR* directory;
};

// Turns "folder\*" into the host path of the folder. False when the pattern
// is not a folder search or does not fit.
bool FolderOfPattern(const char* pattern, char* folder, size_t size) {
    const size_t n = strlen(pattern);
    if (n < 2 || pattern[n - 1] != '*' || (pattern[n - 2] != '\\' && pattern[n - 2] != '/')) {
        return false;
    }
    if (n == 2) {  // "\*" searches the root
        if (size < 2) return false;
        folder[0] = '/';
        folder[1] = '\0';
        return true;
    }
    char windowsForm[PATH_MAX];
    if (n - 2 >= sizeof windowsForm) return false;
    memcpy(windowsForm, pattern, n - 2);
    windowsForm[n - 2] = '\0';
    return HostPath(windowsForm, folder, size);
}

// Opens the folder itself. Below the root of a descent a symbolic link in
// its place (even one swapped in since its parent was listed) is not
// followed, so a scan never leaves its tree that way; nor is a folder that
// the descent has entered already, through a mount, entered again (see
// folder_descent_posix.h). The root itself was asked for, and may be a link
// to a folder.
DIR* OpenFolder(const char* folder) {
    FolderDescent& descent = FolderDescent::ThisThread();
    const bool root = descent.Enter(folder);
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (root ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        // O_DIRECTORY answers a link in the folder's place as "not a folder".
        struct stat link;
        if (errno == ENOTDIR && !root && lstat(folder, &link) == 0 && S_ISLNK(link.st_mode)) {
            errno = ELOOP;
        }
        return nullptr;
    }
    struct stat info;
    int error = 0;
    if (fstat(fd, &info) != 0) {
        error = errno;
    } else if (!descent.Identify(static_cast<uint64_t>(info.st_dev),
                                 static_cast<uint64_t>(info.st_ino))) {
        error = EXDEV;
    }
    DIR* directory = error == 0 ? fdopendir(fd) : nullptr;
    if (directory == nullptr) {
        if (error == 0) error = errno;
        close(fd);
        errno = error;
    }
    return directory;
}

// Seconds and nanoseconds since 1970 as a Windows file time: 0 before 1601,
// and the largest one past what it holds (a file system may store any
// 64-bit second).
FILETIME FileTimeOf(const struct timespec& time) {
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
    constexpr int64_t kStepsPerSecond = 10000000;
    constexpr int64_t kLastSecond = INT64_MAX / kStepsPerSecond - kSecondsFrom1601To1970 - 1;
    const int64_t seconds = std::min(static_cast<int64_t>(time.tv_sec), kLastSecond);
    const int64_t steps =
        (std::max(seconds, -kSecondsFrom1601To1970) + kSecondsFrom1601To1970) * kStepsPerSecond +
        time.tv_nsec / 100;
    const uint64_t value = steps > 0 ? static_cast<uint64_t>(steps) : 0;
    return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
}

// Fills the next entry that still exists; false at the end of the folder.
bool ReadEntry(DIR* directory, WIN32_FIND_DATAA* entry) {
    const int fd = dirfd(directory);
    while (const dirent* d = readdir(directory)) {
        if (!EscapeHostName(d->d_name, entry->cFileName, sizeof entry->cFileName)) continue;
        entry->nFileSizeHigh = 0;
        entry->nFileSizeLow = 0;
        entry->ftLastWriteTime = FILETIME{0, 0};
        entry->linkCount = 1;
        entry->device = 0;
        entry->inode = 0;
        if (d->d_type == DT_DIR) {
            entry->dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
            return true;
        }
        struct stat info;
        if (fstatat(fd, d->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;  // vanished
        if (S_ISDIR(info.st_mode)) {
            entry->dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
            return true;
        }
        const uint64_t size = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
        entry->dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
        entry->linkCount = static_cast<uint32_t>(info.st_nlink);
        entry->device = static_cast<uint64_t>(info.st_dev);
        entry->inode = static_cast<uint64_t>(info.st_ino);
        entry->nFileSizeHigh = static_cast<DWORD>(size >> 32);
        entry->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
        entry->ftLastWriteTime = FileTimeOf(info.st_mtim);
        return true;
    }
    return false;
}

}  // namespace

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* entry) {
    char folder[PATH_MAX];
    if (pattern == nullptr || entry == nullptr ||
        !FolderOfPattern(pattern, folder, sizeof folder)) {
        errno = ENAMETOOLONG;
        return INVALID_HANDLE_VALUE;
    }
    DIR* directory = OpenFolder(folder);
    if (directory == nullptr) return INVALID_HANDLE_VALUE;
    errno = 0;
    if (!ReadEntry(directory, entry)) {
        const int error = errno != 0 ? errno : EIO;
        closedir(directory);
        errno = error;
        return INVALID_HANDLE_VALUE;
    }
    return new DirectorySearch{directory};
}

BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* entry) {
    if (search == nullptr || search == INVALID_HANDLE_VALUE || entry == nullptr) return FALSE;
    return ReadEntry(static_cast<DirectorySearch*>(search)->directory, entry) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE search) {
    if (search == nullptr || search == INVALID_HANDLE_VALUE) return FALSE;
    auto* s = static_cast<DirectorySearch*>(search);
    closedir(s->directory);
    delete s;
    return TRUE;
}
