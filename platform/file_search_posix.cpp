#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <climits>
#include <cstring>

#include "platform/file_search.h"

namespace {

struct DirectorySearch {
    DIR* directory;
};

// Turns "folder\*" into "folder" with forward slashes. False when the
// pattern is not a folder search or does not fit.
bool FolderOfPattern(const char* pattern, char* folder, size_t size) {
    size_t n = strlen(pattern);
    if (n < 2 || pattern[n - 1] != '*' || (pattern[n - 2] != '\\' && pattern[n - 2] != '/')) {
        return false;
    }
    n -= 2;
    if (n + 1 > size) return false;
    for (size_t i = 0; i < n; ++i) folder[i] = pattern[i] == '\\' ? '/' : pattern[i];
    folder[n] = '\0';
    if (n == 0) {  // "\*" searches the root
        folder[0] = '/';
        folder[1] = '\0';
    }
    return true;
}

// Fills the next entry that still exists; false at the end of the folder.
bool ReadEntry(DIR* directory, WIN32_FIND_DATAA* entry) {
    const int fd = dirfd(directory);
    while (const dirent* d = readdir(directory)) {
        const size_t nameLength = strlen(d->d_name);
        if (nameLength >= sizeof entry->cFileName) continue;
        memcpy(entry->cFileName, d->d_name, nameLength + 1);
        entry->nFileSizeHigh = 0;
        entry->nFileSizeLow = 0;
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
        entry->nFileSizeHigh = static_cast<DWORD>(size >> 32);
        entry->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
        return true;
    }
    return false;
}

}  // namespace

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* entry) {
    char folder[PATH_MAX];
    if (pattern == nullptr || entry == nullptr ||
        !FolderOfPattern(pattern, folder, sizeof folder)) {
        return INVALID_HANDLE_VALUE;
    }
    DIR* directory = opendir(folder);
    if (directory == nullptr) return INVALID_HANDLE_VALUE;
    if (!ReadEntry(directory, entry)) {
        closedir(directory);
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
