#include <windows.h>

#include "platform/path_kind.h"
#include "platform/wide_names_win32.h"

PathKind KindOfPath(const char* path) {
    if (path[0] == '\0') return PathKind::Missing;
    // A drive's name alone ("D:") becomes its root, as the window scans it.
    WideRoute route;
    if (!WideRouteOf(path, &route)) return PathKind::Missing;
    const DWORD attributes = WideRouteAttributes(route);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_ACCESS_DENIED ? PathKind::Denied : PathKind::Missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
}
