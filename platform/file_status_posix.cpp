#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/file_status.h"
#include "platform/host_path.h"

namespace {

// Stats the path with backslashes read as separators; false, with errno
// saying why, when it fails or does not fit.
bool StatHostPath(const char* path, struct stat* info) {
    char hostPath[PATH_MAX];
    if (path == nullptr || !HostPath(path, hostPath, sizeof hostPath)) {
        errno = path == nullptr ? EINVAL : ENAMETOOLONG;
        return false;
    }
    return stat(hostPath, info) == 0;
}

unsigned short WindowsMode(mode_t mode) {
    if (S_ISDIR(mode)) return kStatDirectory;
    if (S_ISREG(mode)) return kStatRegular;
    return 0;
}

}  // namespace

int _stat(const char* path, struct _stat* info) {
    struct stat host;
    if (!StatHostPath(path, &host)) return -1;
    info->st_mode = WindowsMode(host.st_mode);
    // The 32-bit field cannot hold a larger size; Windows' _stat fails then too.
    if (host.st_size > LONG_MAX || host.st_size > 0x7FFFFFFF) return -1;
    info->st_size = static_cast<long>(host.st_size);
    return 0;
}

int _stat64(const char* path, struct _stat64* info) {
    struct stat host;
    if (!StatHostPath(path, &host)) return -1;
    info->st_mode = WindowsMode(host.st_mode);
    info->st_size = host.st_size;
    return 0;
}
