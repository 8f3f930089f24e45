#pragma once
// What the map does for the user's mouse and menu actions, on the
// user-interface thread. Each one takes the tree for its whole work, so a node
// it finds stays valid while it uses it, and does nothing while a scan holds
// the tree: the last picture stays on screen until the scan's next renewal.
// The wheel alone is kept for that renewal, so the live map zooms too.

#include <cstdint>

#include "view/zoom_view.h"

// Shows the node under the point in the label and the status bar, or the
// totals when there is none.
void OnHover(ZoomView& view, int32_t x, int32_t y);
// The same with the tree held.
void ShowHover(ZoomView& view, int32_t x, int32_t y);
// The node's name in the label at the point and its figures in the status
// bar, as a pointer over it shows them; the caller repaints the label.
void ShowNodeFigures(ZoomView& view, const FolderNode& node, int32_t x, int32_t y);
// With the tree held, the root's figures in the status bar, as when the
// pointer is over no node.
void ShowRootFigures(ZoomView& view);
// With the tree held, after the map moved under a pointer that did not: the
// hover again where the pointer is, as a mouse move there would show it; a
// pointer off the map takes the label away and brings back the root's
// figures (while a scan runs, its path; its progress has the rest).
void RefreshHover(ZoomView& view);
// The pointer left the map: as RefreshHover, unless the hover is the keys'.
void OnPointerLeft(ZoomView& view);

// With the tree held, after the tree changed under a pointer that may be
// elsewhere: the figures of what is under the pointer, or the totals when
// it is off the map.
void ShowFiguresAtPointer(ZoomView& view);

// Fits the node under the point, or the whole tree when there is none.
void OnLeftClick(ZoomView& view, int32_t x, int32_t y);

// Makes the folder under the point the one the folder menu acts on; the kind
// of the node hit, if any, tells the caller which menu to open. The node's
// path is copied into path (when given) while the tree is held, so that a
// menu can use it after the tree is let go.
bool SelectAt(ZoomView& view, int32_t x, int32_t y, NodeKind* kind, TextString* path = nullptr);

// The wheel: one step in for a positive delta, out otherwise, about the
// pointer's row in the view; while a scan holds the tree, at its next renewal.
void ZoomCommand(ZoomView& view, int delta, int32_t pointerRow);
// A WM_VSCROLL request; false for the codes that the view leaves to the
// default processing (they end a thumb drag), whether or not a scan runs.
bool ScrollCommand(ZoomView& view, int request, int thumb);
// The scroll bar after the window's size changed.
void UpdateScrollBarCommand(ZoomView& view);
// The hover at the pointer after the main window's size changed, once a scan
// has completed (before, the status bar keeps its own texts).
void HoverAfterResize(ZoomView& view);

// What the shell is asked to do for "Open" and "Open Containing Folder":
// open a path with its own default verb or explore it, and, where given,
// show an item selected inside the folder it opens.
struct ShellTarget {
    TextString path;
    bool explore = true;
    TextString select;  // empty: nothing to select
};
// The selected node's containing folder, with the node to show selected in
// it: the path without its last component, or the path itself (with nothing
// selected) when it has at most one separator. False when nothing is
// selected or a scan holds the tree.
bool ContainingFolderTarget(ZoomView& view, ShellTarget* target);
// The selected node itself, folder or file, opened with its default verb.
bool OpenItemTarget(ZoomView& view, ShellTarget* target);

// The folder menu's commands on the selected folder.
void FitSelected(ZoomView& view);
void ShowFilesCommand(ZoomView& view);
void CollapseFilesCommand(ZoomView& view);
