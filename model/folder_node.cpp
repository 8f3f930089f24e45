/*
 * Builds and tears down node records. The constructors only set the kind tag, plus the path of the
 * computer root. Release frees a node's path and children and zeroes its figures. The child
 * operations forward to the NodeArray that holds children by value: AddChild byte-copies a blank
 * template into the block, and RemoveUnseenChildren compacts the kept records with byte copies.
 */
#include "model/folder_node.h"

#include <cassert>
#include <cstring>

#include "model/node_array.h"

FolderNode folderTemplate;
FileNode fileTemplate;
ComputerNode computerTemplate;

FolderNode::FolderNode() : FolderNode(NodeKind::Folder) {}

FolderNode::FolderNode(NodeKind kind) : kind(kind) {
    // A blank node holds no character block, so its bytes can be copied.
    Release();
}

FolderNode::~FolderNode() { Release(); }

FileNode::FileNode() : FolderNode(NodeKind::File) {}

ComputerNode::ComputerNode() : FolderNode(NodeKind::Computer) { path.Assign("Computer"); }

const char* FolderNode::DisplayName() const {
    const char* text = path.Text();
    // Starting at Length - 2 skips a trailing separator: for "C:\Data\" (length 8) the scan starts
    // at index 6, meets '\' at 2 and answers "Data\"; for a length under 2 the loop does not run.
    for (int64_t i = static_cast<int64_t>(path.Length()) - 2; i >= 0; --i) {
        if (text[i] == '\\' || text[i] == '/') return text + i + 1;
    }
    return text;
}

void FolderNode::Release() {
    path.Release();
    filesSize = 0.0;
    foldersSize = 0.0;
    position = 0.0;
    fileCount = 0;
    ClearChildren();
}

FolderNode* FolderNode::ChildAt(int32_t index) const {
    return children ? children->At(index) : nullptr;
}

int32_t FolderNode::ChildCount() const { return children ? children->Count() : 0; }

FolderNode* FolderNode::AddChild(const FolderNode& blankTemplate) {
    // A byte copy of a node that owned a block would share it.
    assert(blankTemplate.path.Capacity() == 0 && blankTemplate.children == nullptr);
    // The block is made only when the first child arrives, so a leaf folder holds no NodeArray.
    if (children == nullptr) children = new NodeArray;
    children->Add(&blankTemplate);
    // The new child is the last record, so the pointer aims into the block and moves when the
    // block grows.
    return children->At(children->Count() - 1);
}

void FolderNode::RemoveChildAt(int32_t index) {
    FolderNode* child = ChildAt(index);
    // An index out of range does nothing.
    if (child == nullptr) return;
    // The child's path and subtree are freed before its slot is dropped, since RemoveAt closes the
    // gap without releasing.
    child->Release();
    children->RemoveAt(index);
}

void FolderNode::RemoveUnseenChildren(int32_t first) {
    const int32_t count = ChildCount();
    int32_t kept = first;
    for (int32_t i = first; i < count; ++i) {
        FolderNode* child = ChildAt(i);
        if (!child->seen) {
            // A released slot is later overwritten by a kept record or cut off by RemoveRange: for
            // [A seen, B unseen, C seen], B is released, C is copied over slot 1, and the range
            // from 2 is removed.
            child->Release();
            continue;
        }
        // Node records move byte for byte, as the block's own growth moves them.
        if (kept != i) std::memcpy(static_cast<void*>(ChildAt(kept)), child, sizeof(FolderNode));
        ++kept;
    }
    if (kept < count) children->RemoveRange(kept, count - kept);
}

void FolderNode::TrimChildren() {
    if (children) children->Trim();
}

void FolderNode::ClearChildren() {
    // Deleting the block runs NodeArray's destructor, which releases every child in place.
    delete children;
    children = nullptr;
}
