#include "model/folder_files.h"

#include "foundation/folder_listing.h"
#include "foundation/path_ops.h"
#include "model/layout.h"
#include "platform/folder_search.h"

namespace {

// Files that changed on disk since the scan may not fit the bytes the scan
// found: keeps, in order from firstFile, only the file nodes that still fit
// the folder's own files' bytes, so every shown file stays within the
// folder's span (and the map and its hit test within the tree's layout).
void DropFilesPastTheSpan(FolderNode& folder, int32_t firstFile) {
    double room = folder.filesSize;
    for (int32_t i = firstFile; FolderNode* file = folder.ChildAt(i); ++i) {
        file->seen = file->Size() <= room;
        if (file->seen) room -= file->Size();
    }
    folder.RemoveUnseenChildren(firstFile);
}

}  // namespace

void ShowFiles(FolderNode& folder) {
    if (folder.filesShown || folder.fileCount == 0) return;
    double p = folder.position;
    for (int32_t i = 0; FolderNode* child = folder.ChildAt(i); ++i) p += child->Size();

    const int32_t firstFile = folder.ChildCount();
    // Kind and size come from the listing itself, as the scan took them: a
    // second look by name would miss the long and escaped names that only
    // the listing reads. A listing of its own, never below a stale descent
    // that this thread left behind.
    StartNewDescent();
    FolderListing listing(folder.path);
    FilePath full;
    while (listing.Next()) {
        if (listing.Name()[0] == '.' || listing.IsFolder()) continue;
        JoinChildPath(&full, folder.path, listing.Name());
        FolderNode* file = folder.AddChild(fileTemplate);
        file->path.Assign(full.Text());
        file->position = p;
        file->filesSize = listing.Size();
        p += file->filesSize;
    }
    // Only the new file nodes are sorted: the folders are in order already, and
    // an unstable sort could swap two of equal size without laying out their
    // subtrees again.
    SortChildRange(&folder, firstFile);
    DropFilesPastTheSpan(folder, firstFile);
    LayOutChildren(&folder);
    folder.filesShown = true;
}

void CollapseFiles(FolderNode& folder) {
    if (!folder.filesShown) return;
    for (int32_t i = folder.ChildCount() - 1; i >= 0; --i) {
        if (folder.ChildAt(i)->Kind() == NodeKind::File) folder.RemoveChildAt(i);
    }
    folder.filesShown = false;
}
