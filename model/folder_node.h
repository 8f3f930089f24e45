#pragma once
// The nodes of a scanned tree. A folder's children are whole node records held
// by value in one block (a NodeArray), so a folder's children are sorted in
// place and walked without indirection. The three node classes therefore share
// one record: the class is a kind tag, set by each class's constructor, and the
// operations that differ by class dispatch on it.

#include <cstdint>

#include "foundation/text_string.h"
#include "model/node_kind.h"
#include "model/scan_state.h"

class FolderNode;
class NodeArray;

// Whether a walk visits a node before its children or after them.
enum class WalkOrder { ParentsFirst, ChildrenFirst };

// The node a walk stopped at and its parent; empty when it ran to the end.
struct WalkHit {
    FolderNode* node = nullptr;
    FolderNode* parent = nullptr;
    explicit operator bool() const { return node != nullptr; }
};

class FolderNode {
public:
    FolderNode();
    ~FolderNode();
    // Nodes are copied only byte for byte from a blank template (see AddChild).
    FolderNode(const FolderNode&) = delete;
    FolderNode& operator=(const FolderNode&) = delete;

    // Depth-first walk over the subtree, this node at the given depth under
    // the given parent. visit(node, parent, depth) answers true to stop the
    // walk at that node, which is then reported.
    template <class Visit>
    WalkHit Walk(Visit&& visit, WalkOrder order, FolderNode* parent = nullptr, int32_t depth = 0);

    NodeKind Kind() const { return kind; }
    double Size() const { return filesSize + foldersSize; }

    // The part of the path after its last separator, a trailing separator not
    // counting; the whole path when there is none. Never null.
    const char* DisplayName() const;

    // Frees the path and the whole subtree and zeroes the figures; the two
    // flags stay as they are.
    void Release();

    FolderNode* ChildAt(int32_t index) const;
    int32_t ChildCount() const;
    // Appends a blank copy of the template (which must hold no path) and
    // returns it. The address is valid until this node's children next change.
    FolderNode* AddChild(const FolderNode& blankTemplate);
    // Removes one child: releases it in place, then closes the gap.
    void RemoveChildAt(int32_t index);
    // Removes every child from index first on whose seen flag is clear, in
    // one pass over the block however many go.
    void RemoveUnseenChildren(int32_t first = 0);
    // Gives back the spare slots of the children block once it is complete.
    void TrimChildren();
    // Frees every child and the block that held them.
    void ClearChildren();

    FilePath path;
    bool filesShown = false;  // the folder's files are present as FileNode children
    bool seen = false;        // marks children that a refresh found again
    NodeKind kind;
    // How far a running scan has got with the node (see model/partial_sums.h);
    // in the record's padding, so the record does not grow.
    ScanMark scanMark = ScanMark::Unlisted;
    NodeArray* children = nullptr;
    int32_t fileCount = 0;     // files found directly in this folder by its last listing
    double filesSize = 0.0;    // bytes of the folder's own files; a file node's own size
    double foldersSize = 0.0;  // sum of the folder children's Size
    double position = 0.0;     // start of the node's span along the map axis, in bytes

protected:
    explicit FolderNode(NodeKind kind);
};

template <class Visit>
WalkHit FolderNode::Walk(Visit&& visit, WalkOrder order, FolderNode* parent, int32_t depth) {
    if (order == WalkOrder::ParentsFirst && visit(this, parent, depth)) return {this, parent};
    for (int32_t i = 0; FolderNode* child = ChildAt(i); ++i) {
        if (const WalkHit hit = child->Walk(visit, order, this, depth + 1)) return hit;
    }
    if (order == WalkOrder::ChildrenFirst && visit(this, parent, depth)) return {this, parent};
    return {};
}

// A file shown in its folder's children.
class FileNode : public FolderNode {
public:
    FileNode();
};

// A root above all drives.
class ComputerNode : public FolderNode {
public:
    ComputerNode();
};

// Blank nodes of each class, copied to create children.
extern FolderNode folderTemplate;
extern FileNode fileTemplate;
extern ComputerNode computerTemplate;
