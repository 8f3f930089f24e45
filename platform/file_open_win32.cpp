/*
 * Windows versions of the open calls, built on CreateFileA. The handle is first checked or
 * created, then handed to a C runtime descriptor and stream, which take ownership of it. Failures
 * turn the thread's last error into an errno value through one table, with EIO for any code it
 * does not list. Renames retry while another program briefly holds the target.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>

#include "platform/file_open.h"

namespace {

constexpr DWORD kRenameRetryMilliseconds = 1000;
constexpr DWORD kRenamePauseMilliseconds = 10;

// Unlisted codes become EIO, so callers only ever see one of seven errno values from here.
void SetErrnoFromLastError() {
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
            errno = ENOENT;
            break;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            errno = EEXIST;
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            errno = EACCES;
            break;
        case ERROR_FILENAME_EXCED_RANGE:
            errno = ENAMETOOLONG;
            break;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            errno = ENOSPC;
            break;
        case ERROR_INVALID_NAME:
            errno = EINVAL;
            break;
        default:
            errno = EIO;
            break;
    }
}

// The handle handed to a C stream, which then owns it; closed on failure.
FILE* StreamOf(HANDLE handle, int mode, const char* streamMode) {
    // From this call on the descriptor owns the handle: only its own failure still needs
    // CloseHandle, and after it _close releases both.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), mode | _O_BINARY);
    if (fd == -1) {
        CloseHandle(handle);
        return nullptr;
    }
    FILE* stream = _fdopen(fd, streamMode);
    if (stream == nullptr) _close(fd);
    return stream;
}

bool IsRegular(HANDLE handle) {
    // Pipes, consoles and other devices report another type and are refused before any attribute
    // is read. A folder opened with backup semantics is a disk handle, so the directory bit is
    // what catches it.
    if (GetFileType(handle) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileInformationByHandle(handle, &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A program reading or replacing the file at the same moment.
bool IsPassingConflict(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_LOCK_VIOLATION;
}

}  // namespace

ReadOpen OpenRegularFile(const char* path, FILE** stream) {
    *stream = nullptr;
    // Backup semantics open a folder too, so that it is told apart from a
    // file that cannot be read; sharing delete lets a save replace the file
    // while it is read.
    HANDLE handle = CreateFileA(
        path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        SetErrnoFromLastError();
        return ReadOpen::Failed;
    }
    if (!IsRegular(handle)) {
        CloseHandle(handle);
        return ReadOpen::NotRegular;
    }
    *stream = StreamOf(handle, _O_RDONLY, "rb");
    if (*stream == nullptr) {
        // StreamOf has already closed the handle, and EIO is set whatever the runtime left in
        // errno.
        errno = EIO;
        return ReadOpen::Failed;
    }
    return ReadOpen::Opened;
}

FILE* CreateNewFile(const char* path) {
    // Others may read it, as with the runtime's own files.
    HANDLE handle = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        SetErrnoFromLastError();
        return nullptr;
    }
    FILE* stream = StreamOf(handle, _O_WRONLY, "wb");
    if (stream == nullptr) {
        // The new empty file would make the next CreateNewFile under this name fail with EEXIST,
        // so it is removed.
        DeleteFileA(path);
        errno = EIO;
    }
    return stream;
}

bool ReplaceByRename(const char* from, const char* to) {
    const DWORD started = GetTickCount();
    for (;;) {
        if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        const DWORD error = GetLastError();
        // Unsigned subtraction keeps the elapsed time right across the tick counter's wraparound.
        // With 10 ms pauses this gives about a hundred tries before the conflict is reported.
        if (!IsPassingConflict(error) || GetTickCount() - started >= kRenameRetryMilliseconds) {
            SetErrnoFromLastError();
            return false;
        }
        Sleep(kRenamePauseMilliseconds);
    }
}
