#pragma once
// Wine lists Linux names holding a "\", which every path it is given splits
// into two names, so no path reaches such an entry. It is reached from the
// folder above it instead: by its file id, and the names below it from it.

#include <windows.h>

#include <string>
#include <vector>

struct WideRoute {
    std::wstring start;               // a full path the wide calls open, as WideLongPath makes it
    std::vector<std::wstring> below;  // then these names one by one, the first holding a "\"
};

// Opens what the route reaches, as CreateFileW with OPEN_EXISTING and
// backup semantics would open a path; every folder on the way is opened to be
// listed. INVALID_HANDLE_VALUE with the last error on failure.
HANDLE OpenWideRoute(const WideRoute& route, DWORD access, DWORD flags);

// The attributes of what the route reaches, links not followed, as
// GetFileAttributesW gives them; INVALID_FILE_ATTRIBUTES with the last error
// on failure.
DWORD WideRouteAttributes(const WideRoute& route);
