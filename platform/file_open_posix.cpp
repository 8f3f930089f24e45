/*
 * Host versions of the open calls. The read path opens without blocking, keeps only a regular file
 * and hands it to a stdio stream. Creation refuses any existing name or link, and replacement is a
 * plain rename. Each failure closes what it opened and restores the errno of the step that failed.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_open.h"

ReadOpen OpenRegularFile(const char* path, FILE** stream) {
    *stream = nullptr;
    // O_NONBLOCK: opening a FIFO without a writer would wait for one.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return ReadOpen::Failed;
    struct stat info;
    if (fstat(fd, &info) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return ReadOpen::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        return ReadOpen::NotRegular;
    }
    // Blocking mode is turned back on before the stream is made, so reads through it behave as on
    // a file opened normally.
    const int flags = fcntl(fd, F_GETFL);
    if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1 ||
        (*stream = fdopen(fd, "rb")) == nullptr) {
        const int error = errno;
        close(fd);
        errno = error;
        return ReadOpen::Failed;
    }
    return ReadOpen::Opened;
}

FILE* CreateNewFile(const char* path) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    FILE* stream = fdopen(fd, "wb");
    if (stream == nullptr) {
        const int error = errno;
        close(fd);
        unlink(path);
        errno = error;
    }
    return stream;
}

bool ReplaceByRename(const char* from, const char* to) { return rename(from, to) == 0; }
