/*
 * Orders siblings with qsort on CompareNodes and positions each child at its parent's position
 * plus the sizes of the siblings before it. Sorting moves the records in place, while
 * LayOutChildrenInSortOrder gets the same order from byte copies and leaves the records where they
 * are.
 */
#include "model/layout.h"

#include <cstdlib>
#include <cstring>

#include "model/node_array.h"

namespace {

// Computer nodes fall in group 0 with folders; only files sort behind.
int Group(const FolderNode& node) { return node.Kind() == NodeKind::File ? 1 : 0; }

}  // namespace

int CompareNodes(const void* a, const void* b) {
    const auto& x = *static_cast<const FolderNode*>(a);
    const auto& y = *static_cast<const FolderNode*>(b);
    if (Group(x) != Group(y)) return Group(x) < Group(y) ? -1 : 1;
    // Single precision holds 24 bits, so 16777216 and 16777217 bytes compare equal.
    const float xs = static_cast<float>(x.Size());
    const float ys = static_cast<float>(y.Size());
    if (ys > xs) return 1;
    if (xs > ys) return -1;
    return 0;
}

void LayOutChildren(FolderNode* node) {
    // With the parent at 100 and children of 30 and 20 bytes, the children start at 100 and 130.
    double p = node->position;
    for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) {
        child->position = p;
        p += child->Size();
    }
}

bool SortChildren(FolderNode* node, FolderNode*, int32_t) {
    // A trimmed empty block is null, which qsort may not be given.
    if (node->ChildCount() == 0) return false;
    qsort(node->children->Items(), node->children->Count(), sizeof(FolderNode), CompareNodes);
    LayOutChildren(node);
    return false;
}

void LayOutChildrenInSortOrder(FolderNode* node, std::vector<NodeRecordBytes>* scratch) {
    const int32_t count = node->ChildCount();
    if (count == 0) return;
    scratch->resize(static_cast<size_t>(count));
    NodeRecordBytes* copies = scratch->data();
    // Each copy carries its child's index in its position, which the
    // comparison does not read.
    for (int32_t i = 0; i < count; ++i) {
        std::memcpy(copies[i].bytes, node->ChildAt(i), sizeof(FolderNode));
        // A double holds any int32 index exactly, so the index survives the round trip.
        reinterpret_cast<FolderNode*>(copies[i].bytes)->position = i;
    }
    qsort(copies, static_cast<size_t>(count), sizeof(FolderNode), CompareNodes);
    double p = node->position;
    for (int32_t k = 0; k < count; ++k) {
        const auto i =
            static_cast<int32_t>(reinterpret_cast<FolderNode*>(copies[k].bytes)->position);
        FolderNode* child = node->ChildAt(i);
        child->position = p;
        p += child->Size();
    }
}

void SortChildRange(FolderNode* node, int32_t first) {
    const int32_t count = node->ChildCount();
    if (first < 0 || first >= count) return;
    // Only the range is sorted; the positions are not touched, so a caller lays out afterwards.
    qsort(node->ChildAt(first), count - first, sizeof(FolderNode), CompareNodes);
}

void SumSubtree(FolderNode* node) {
    double folders = 0.0;
    for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) {
        // Children are summed before their Size is read; filesSize is left as found.
        SumSubtree(child);
        folders += child->Size();
    }
    node->foldersSize = folders;
}

void LayOutSubtree(FolderNode* node) {
    LayOutChildren(node);
    for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) LayOutSubtree(child);
}
