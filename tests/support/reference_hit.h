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

namespace reference_hit {

// Walks take plain functions: the point goes through these.
inline const ZoomView* view = nullptr;
inline int32_t x = 0;
inline int32_t y = 0;

inline bool HoldsPoint(FolderNode* node, FolderNode*, int32_t depth) {
    return view->ColumnOf(depth) <= x && x <= view->ColumnOf(depth + 1) &&
           view->RowOf(node->position) <= y && y <= view->RowOf(node->position + node->Size());
}

}  // namespace reference_hit

inline ReferenceHit ReferenceHitAt(const ZoomView& view, FolderNode* root, int32_t x, int32_t y) {
    reference_hit::view = &view;
    reference_hit::x = x;
    reference_hit::y = y;
    ReferenceHit h;
    h.hit = root->Walk(reference_hit::HoldsPoint, nullptr, 0, &h.node, &h.parent, true);
    return h;
}
