#pragma once
// What the map does for the user's mouse and menu actions, on the
// user-interface thread. Each one takes the tree for its whole work, so a node
// it finds stays valid while it uses it, and does nothing while a scan holds
// the tree: the last picture stays on screen until the scan completes.

#include <cstdint>

#include "view/zoom_view.h"

// Shows the node under the point in the label and the status bar, or the
// totals when there is none.
void OnHover(ZoomView& view, int32_t x, int32_t y);

// Fits the node under the point, or the whole tree when there is none.
void OnLeftClick(ZoomView& view, int32_t x, int32_t y);

// Makes the folder under the point the one the folder menu acts on; the kind
// of the node hit, if any, tells the caller which menu to open.
bool SelectAt(ZoomView& view, int32_t x, int32_t y, NodeKind* kind);

// The folder menu's commands on the selected folder.
void FitSelected(ZoomView& view);
void ShowFilesCommand(ZoomView& view);
void CollapseFilesCommand(ZoomView& view);
