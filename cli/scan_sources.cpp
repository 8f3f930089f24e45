#include "cli/scan_sources.h"

#include "cli/scan_output.h"
#include "foundation/folder_listing.h"
#include "listing/parallel_enumerate.h"
#include "model/drives.h"
#include "platform/folder_search.h"
#include "platform/path_kind.h"
#include "scan/scan_pipeline.h"

namespace {

bool IsExistingFolder(const char* path) { return KindOfPath(path) == PathKind::Folder; }

// Empty when the path is a folder that can be listed, else why not. Asked as
// the listing opens it, so that a root it can scan (past MAX_PATH, with
// escaped names) is never refused.
std::string CheckRoot(const char* path) {
    if (path[0] == '\0') return "an empty path";
    const PathKind kind = KindOfPath(path);
    if (kind == PathKind::Missing) return "no such file or folder";
    if (kind == PathKind::Denied) return "permission denied";
    if (kind != PathKind::Folder) return "not a folder";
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

bool ScanFolder(const char* path, int threads, ScannedTree* tree, SourceError* error) {
    // Each side of a diff is a scan of its own, even one below the other.
    StartNewDescent();
    const std::string pathError = CheckRoot(path);
    if (!pathError.empty()) return Fail(kPathError, Escaped(path) + ": " + pathError, error);
    tree->root.path.Assign(path);
    tree->totals.referenceSize = UsedSpace(tree->root.path);
    FolderListingSource source(threads > 0 ? threads : DefaultScanThreads());
    return RunScanPipeline(source, &tree->root, &tree->totals);
}

bool LoadSavedScan(const char* file, ScannedTree* tree, SourceError* error) {
    SavedScanSource source(file, true);
    if (RunScanPipeline(source, &tree->root, &tree->totals)) return true;
    const LoadFailure& failure = source.Failure();
    const std::string message = LoadFailureText(Escaped(file), failure);
    return Fail(failure.unreadable ? kPathError : kRefusedFileError, message, error);
}

bool ObtainScan(const char* path, int threads, ScannedTree* tree, SourceError* error) {
    return IsExistingFolder(path) ? ScanFolder(path, threads, tree, error)
                                  : LoadSavedScan(path, tree, error);
}
