#pragma once
// What the map does for the keys, on the user-interface thread. Like the mouse
// commands each takes the tree for its whole work and does nothing while a
// scan holds it. The hover moves from node to node; with no node hovered the
// first move hovers the root.

#include <cstdint>

#include "view/zoom_view.h"

enum class MapKey {
    Up,     // the neighbour folder above in the same column
    Down,   // the one below
    Left,   // the parent
    Right,  // the largest child folder
    FitHovered,
    FitParent,  // the hovered node's parent
    Home,       // fits the root and hovers it
    ZoomIn,     // at the hovered node
    ZoomOut,
    PageUp,
    PageDown,
};

void KeyCommand(ZoomView& view, MapKey key);

// The wheel with Ctrl held: a step about the hovered node's middle row, or
// about the pointer's row when nothing is hovered.
void ZoomAtHoveredCommand(ZoomView& view, int delta, int32_t pointerRow);

// For the menu key: selects the hovered folder as a right click on it does,
// and gives its kind, its path and the point of the view where its label
// stands. False when nothing is hovered or a scan holds the tree.
bool SelectHovered(ZoomView& view, NodeKind* kind, TextString* path, int32_t* x, int32_t* y);
