/*
 * Classifies a host path with _stat64: an empty path or any failure but EACCES is Missing, and
 * EACCES is Denied.
 */
#include <cerrno>

#include "platform/file_status.h"
#include "platform/path_kind.h"

PathKind KindOfPath(const char* path) {
    struct _stat64 info;
    if (path[0] == '\0') return PathKind::Missing;
    if (_stat64(path, &info) != 0) return errno == EACCES ? PathKind::Denied : PathKind::Missing;
    return (info.st_mode & kStatTypeMask) == kStatDirectory ? PathKind::Folder : PathKind::File;
}
