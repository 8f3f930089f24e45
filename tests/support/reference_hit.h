#pragma once
// The walk that ZoomView::NodeAt must agree with, for the hit tests and the
// geometry benchmark: every node in post order, first hit wins, the point
// checked against the node's rows and columns (edges included) apart from
// the view's own test.

#include <cstdint>

#include "model/folder_node.h"
#include "view/zoom_view.h"

struct ReferenceHit {
    bool hit = false;
    FolderNode* node = nullptr;
    FolderNode* parent = nullptr;
};

inline ReferenceHit ReferenceHitAt(const ZoomView& view, FolderNode* root, int32_t x, int32_t y) {
    const WalkHit found = root->Walk(
        [&](FolderNode* node, FolderNode*, int32_t depth) {
            return view.ColumnOf(depth) <= x && x <= view.ColumnOf(depth + 1) &&
                   view.RowOf(node->position) <= y &&
                   y <= view.RowOf(node->position + node->Size());
        },
        WalkOrder::ChildrenFirst);
    return {static_cast<bool>(found), found.node, found.parent};
}
