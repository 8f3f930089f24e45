// Showing and hiding one folder's own files as FileNode children.

#include "foundation/path_ops.h"
#include "model/folder_node.h"
#include "model/layout.h"

void FolderNode::ShowFiles() {
    if (filesShown || fileCount == 0) return;
    double p = position;
    for (int32_t i = 0; FolderNode* child = ChildAt(i); ++i) p += child->Size();

    const int32_t firstFile = ChildCount();
    StringList names;
    ListDirectory(path, &names, false);
    FilePath full;
    for (int32_t i = 0; i < names.Count(); ++i) {
        JoinChildPath(&full, path, names.At(i)->Text());
        if (IsDirectory(full)) continue;
        FolderNode* file = AddChild(fileTemplate);
        file->path.Assign(full.Text());
        file->position = p;
        const int64_t size = FileSize(&full);
        file->filesSize = static_cast<double>(static_cast<uint64_t>(size));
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
