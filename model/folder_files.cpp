// Showing and hiding one folder's own files as FileNode children.

#include "foundation/folder_listing.h"
#include "foundation/path_ops.h"
#include "model/folder_node.h"
#include "model/layout.h"
#include "platform/folder_search.h"

void FolderNode::ShowFiles() {
    if (filesShown || fileCount == 0) return;
    double p = position;
    for (int32_t i = 0; FolderNode* child = ChildAt(i); ++i) p += child->Size();

    const int32_t firstFile = ChildCount();
    // Kind and size come from the listing itself, as the scan took them: a
    // second look by name would miss the long and escaped names that only
    // the listing reads. A listing of its own, never below a stale descent
    // that this thread left behind.
    StartNewDescent();
    FolderListing listing(path);
    FilePath full;
    while (listing.Next()) {
        if (listing.Name()[0] == '.' || listing.IsFolder()) continue;
        JoinChildPath(&full, path, listing.Name());
        FolderNode* file = AddChild(fileTemplate);
        file->path.Assign(full.Text());
        file->position = p;
        file->filesSize = listing.Size();
        p += file->filesSize;
    }
    // Only the new file nodes are sorted: the folders are in order already, and
    // an unstable sort could swap two of equal size without laying out their
    // subtrees again.
    SortChildRange(this, firstFile);
    DropFilesPastTheSpan(firstFile);
    LayOutChildren(this);
    filesShown = true;
}

void FolderNode::DropFilesPastTheSpan(int32_t firstFile) {
    double room = filesSize;
    for (int32_t i = firstFile; FolderNode* file = ChildAt(i); ++i) {
        file->seen = file->Size() <= room;
        if (file->seen) room -= file->Size();
    }
    RemoveUnseenChildren(firstFile);
}

void FolderNode::CollapseFiles() {
    if (!filesShown) return;
    for (int32_t i = ChildCount() - 1; i >= 0; --i) {
        if (ChildAt(i)->Kind() == NodeKind::File) RemoveChildAt(i);
    }
    filesShown = false;
}
