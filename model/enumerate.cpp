// Full enumeration of a folder's subtree and the refresh of a scanned one.

#include <algorithm>
#include <vector>

#include "foundation/folder_listing.h"
#include "foundation/path_ops.h"
#include "model/enumeration.h"
#include "model/folder_listing_into.h"
#include "model/folder_node.h"
#include "model/partial_sums.h"
#include "model/progress.h"
#include "model/serial_lending.h"

namespace {

// The bytes a listed file adds to this scan: a file of several names counts
// only under the first name that the scan meets. The file is also noted in
// the scan's largest files and types.
double CountedSize(const FolderListing& listing, const TextString& folder, ScanTotals* totals) {
    FileIdentity file;
    const bool again =
        listing.IsLinkedFile(&file.device, &file.inode) && !totals->linkedFiles.FirstSight(file);
    const double size = again ? 0.0 : listing.Size();
    if (totals->keepFiles) totals->files.Add(listing, folder, size, !again);
    return size;
}

// Where the scan on one thread counts a folder's listing: into its totals.
// It never stops a listing; a cancel is looked at between folders.
struct TotalsSink {
    static constexpr uint32_t kEntriesBetweenStopLooks = 0;

    double CountFile(const FolderListing& listing, FolderNode* node) {
        const double size = CountedSize(listing, node->path, totals);
        totals->totalFiles += 1;
        return size;
    }
    void CountFolder() { totals->totalFolders += 1; }
    void LinkNotEntered() { ++totals->linksNotEntered; }

    ScanTotals* totals;
};

// The folder children a folder had before it is listed again, by path: the
// listing's order is not the map's, so each name is looked up in a sorted
// index rather than by a pass over the siblings. Indices stay valid while
// new folders are appended behind them.
class KnownFolders {
public:
    explicit KnownFolders(const FolderNode& node) : node(node) {
        const int32_t count = node.ChildCount();
        byPath.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            if (node.ChildAt(i)->Kind() != NodeKind::File) byPath.push_back(i);
        }
        std::sort(byPath.begin(), byPath.end(), [&](int32_t a, int32_t b) {
            return node.ChildAt(a)->path.Compare(node.ChildAt(b)->path) < 0;
        });
    }

    // The folder child with this path, or null.
    FolderNode* Find(const TextString& path) const {
        const auto at = std::lower_bound(
            byPath.begin(), byPath.end(), path,
            [&](int32_t i, const TextString& p) { return node.ChildAt(i)->path.Compare(p) < 0; });
        if (at == byPath.end()) return nullptr;
        FolderNode* child = node.ChildAt(*at);
        return child->path.Compare(path) == 0 ? child : nullptr;
    }

private:
    const FolderNode& node;
    std::vector<int32_t> byPath;
};

// Reads the listing again: file sizes into the folder and the running total,
// a mark on every subfolder that is still there, and a fully enumerated node
// for every subfolder that is new. Every entry is counted into the totals as
// a scan's listing counts it, so a refresh's progress counts up from zero.
// Answers the index of the first new one.
__attribute__((noinline)) int32_t RelistFolder(FolderNode* node, double* runningTotal,
                                               ScanTotals* totals) {
    const int32_t firstNew = node->ChildCount();
    const double newFoldersStart = node->position + node->foldersSize;
    const KnownFolders known(*node);
    FilePath full;
    FolderListing listing(node->path);
    if (LogRefusedFolder(node->path, listing.Refusal())) ++totals->linksNotEntered;
    node->fileCount = 0;
    while (listing.Next()) {
        if (listing.IsSelfOrParent()) continue;
        if (!listing.IsFolder()) {
            const double size = CountedSize(listing, node->path, totals);
            node->filesSize += size;
            node->fileCount += 1;
            *runningTotal += size;
            totals->totalFiles += 1;
            continue;
        }
        totals->totalFolders += 1;
        JoinChildPath(&full, node->path, listing.Name());
        if (FolderNode* again = known.Find(full)) {
            again->seen = true;
            continue;
        }
        FolderNode* added = node->AddChild(folderTemplate);
        added->path.Assign(full.Text());
        // Its own running total: the new folder's bytes reach the caller's
        // total when it is placed below, like every other folder.
        double start = newFoldersStart;
        Enumerate(*added, &start, totals);
        // The enumeration may have moved this folder's children block.
        node->ChildAt(node->ChildCount() - 1)->seen = true;
    }
    return firstNew;
}

// Moves a folder that this refresh enumerated to its place, without reading
// it a second time: a second listing would meet each of its files again.
void PlaceNewFolder(FolderNode* folder, double position, double* runningTotal) {
    const double shift = position - folder->position;
    folder->Walk(
        [shift](FolderNode* node, FolderNode*, int32_t) {
            node->position += shift;
            return false;
        },
        WalkOrder::ParentsFirst);
    *runningTotal += folder->Size();
}

}  // namespace

namespace {

void AddCounts(const FolderNode& node, ScanTotals* totals) {
    for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) {
        if (child->Kind() == NodeKind::File) continue;
        totals->totalFolders += 1;
        totals->totalFiles += child->fileCount;
        AddCounts(*child, totals);
    }
}

}  // namespace

void RecountTotals(const FolderNode& root, ScanTotals* totals) {
    totals->totalFiles = root.fileCount;
    totals->totalFolders = 0;
    AddCounts(root, totals);
}

double Enumerate(FolderNode& node, double* runningTotal, ScanTotals* totals) {
    if (node.Kind() == NodeKind::Computer) return EnumerateDrives(&node, runningTotal, totals);
    return EnumerateFolder(&node, runningTotal, totals);
}

double EnumerateFolder(FolderNode* node, double* runningTotal, ScanTotals* totals) {
    if (totals->control.Cancelled()) return 0.0;
    node->position = *runningTotal;
    node->fileCount = 0;
    node->filesSize = 0.0;
    node->foldersSize = 0.0;
    node->scanMark = ScanMark::Unlisted;
    if (const auto& seam = totals->control.seams.beforeListing) seam(node->path.Text());
    TotalsSink sink{totals};
    ListFolderInto(node, sink);
    node->TrimChildren();
    MarkListed(node);
    // Summed aside: a lend overwrites the folder's sum with what is found so far.
    double folders = 0.0;
    for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) {
        if (totals->serialLending) totals->serialLending->SafePoint();
        folders += Enumerate(*child, runningTotal, totals);
        if (totals->control.Cancelled()) {
            node->foldersSize = folders;
            return 0.0;
        }
    }
    node->foldersSize = folders;
    *runningTotal += node->filesSize;
    ReportProgress(*runningTotal, *totals);
    return node->Size();
}

void Refresh(FolderNode& node, double* runningTotal, double newPosition, ScanTotals* totals) {
    if (totals->control.Cancelled()) return;
    node.position = newPosition;
    for (int32_t i = 0; FolderNode* child = node.ChildAt(i); ++i) child->seen = false;
    node.filesSize = 0.0;
    // In progress until its children are: a lend settles its sums again.
    node.scanMark = ScanMark::Listed;
    if (const auto& seam = totals->control.seams.beforeListing) seam(node.path.Text());
    const int32_t firstNew = RelistFolder(&node, runningTotal, totals);
    node.TrimChildren();

    // Summed aside: a lend overwrites the folder's sum with what is found so far.
    double folders = 0.0;
    double p = newPosition;
    for (int32_t i = node.ChildCount() - 1; i >= 0; --i) {
        FolderNode* child = node.ChildAt(i);
        if (child->Kind() == NodeKind::File || !child->seen) {
            child->seen = false;  // file nodes, and folders that are gone
            continue;
        }
        if (i >= firstNew) {
            PlaceNewFolder(child, p, runningTotal);
        } else {
            if (totals->serialLending) totals->serialLending->SafePoint();
            Refresh(*child, runningTotal, p, totals);
        }
        folders += child->Size();
        p += child->Size();
    }
    node.foldersSize = folders;
    node.RemoveUnseenChildren();
    node.filesShown = false;
    ReportProgress(*runningTotal, *totals);
}
