#include "cli/scan_sources.h"

#include "cli/scan_output.h"
#include "foundation/folder_listing.h"
#include "model/drives.h"
#include "model/layout.h"
#include "model/saved_scan.h"
#include "platform/file_status.h"
#include "platform/folder_search.h"

namespace {

bool IsFolder(const struct _stat64& info) {
#ifdef _WIN32
    return (info.st_mode & _S_IFMT) == _S_IFDIR;
#else
    return (info.st_mode & kStatTypeMask) == kStatDirectory;
#endif
}

// What to ask about the path: a drive's name alone ("D:") is its root, as
// the window scans it, where the runtime would take the drive's current
// folder or nothing.
std::string StatPath(const char* path) {
#ifdef _WIN32
    const bool driveName =
        ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':' && path[2] == '\0';
    if (driveName) return std::string(path) + "\\";
#endif
    return path;
}

bool IsExistingFolder(const char* path) {
    struct _stat64 info;
    return path[0] != '\0' && _stat64(StatPath(path).c_str(), &info) == 0 && IsFolder(info);
}

// Empty when the path is a folder that can be listed, else why not.
std::string CheckRoot(const char* path) {
    if (path[0] == '\0') return "an empty path";
    struct _stat64 info;
    if (_stat64(StatPath(path).c_str(), &info) != 0) return "no such file or folder";
    if (!IsFolder(info)) return "not a folder";
    FolderListing listing{TextString(path)};
    if (!listing.Next()) return "cannot be read";
    return "";
}

bool Fail(int status, const std::string& message, SourceError* error) {
    error->status = status;
    error->message = message;
    return false;
}

}  // namespace

bool ScanFolder(const char* path, ScannedTree* tree, SourceError* error) {
    // Each side of a diff is a scan of its own, even one below the other.
    StartNewDescent();
    const std::string pathError = CheckRoot(path);
    if (!pathError.empty()) return Fail(kPathError, Escaped(path) + ": " + pathError, error);
    tree->root.path.Assign(path);
    tree->totals.referenceSize = UsedSpace(tree->root.path);
    double runningTotal = 0.0;
    tree->root.Enumerate(&runningTotal, &tree->totals);
    tree->totals.linkedFiles.Clear();  // kept only while scanning
    tree->root.Walk(SortChildren, nullptr, 0, nullptr, nullptr, false);
    return true;
}

bool LoadSavedScan(const char* file, ScannedTree* tree, SourceError* error) {
    LoadFailure failure;
    if (LoadScan(file, &tree->root, &tree->totals, &failure)) return true;
    if (failure.unreadable) return Fail(kPathError, Escaped(file) + ": " + failure.reason, error);
    if (failure.notRegular) {
        return Fail(kRefusedFileError, Escaped(file) + ": " + failure.reason, error);
    }
    return Fail(kRefusedFileError,
                Escaped(file) + ":" + std::to_string(failure.line) + ": " + failure.reason, error);
}

bool ObtainScan(const char* path, ScannedTree* tree, SourceError* error) {
    return IsExistingFolder(path) ? ScanFolder(path, tree, error)
                                  : LoadSavedScan(path, tree, error);
}
