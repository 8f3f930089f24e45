/*
 * Turns mouse and menu actions into changes of the zoom view and the status bar. The entry points
 * try to take the tree and return without effect while it is busy; the Show and Refresh helpers
 * expect the caller to hold it already. A hover goes through ShowHover, which hits a node, records
 * it as hovered, fills the label and both status parts through ShowNodeFigures or ShowRootFigures,
 * and then repaints the label. Commands that move the map call RefreshHover afterwards, so the
 * label follows whatever now lies under a pointer that did not move.
 */
#include "view/map_commands.h"

#include <memory>
#include <string>

#include "foundation/path_ops.h"
#include "foundation/scan_status_texts.h"
#include "foundation/status_output.h"
#include "model/folder_files.h"

namespace {

// Shown files are children too, but they are counted among the files.
int32_t FolderChildren(const FolderNode& node) {
    // The loop stops at the first index for which ChildAt returns null. With children folder,
    // file, folder the count is 2, because shown files go into fileCount instead.
    int32_t folders = 0;
    for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) {
        if (child->Kind() != NodeKind::File) ++folders;
    }
    return folders;
}

}  // namespace

void OnHover(ZoomView& view, int32_t x, int32_t y) {
    if (const TreeLock tree = view.Document()->TryTakeTree()) ShowHover(view, x, y);
}

void ShowHover(ZoomView& view, int32_t x, int32_t y) {
    DiskDocument& document = *view.Document();
    FolderNode* node = nullptr;
    // The hit test runs before the root check. With no root, the hover, the label and the status
    // bar are left as they were.
    const bool hit = view.NodeAt(x, y, &node, nullptr);
    if (document.Root() == nullptr) return;
    view.HoverFromPointer(hit ? node : nullptr);
    if (hit) {
        ShowNodeFigures(view, *node, x, y);
    } else {
        view.HideLabel();
        ShowRootFigures(view);
    }
    view.RepaintLabel();
}

void ShowRootFigures(ZoomView& view) {
    const DiskDocument& document = *view.Document();
    const FolderNode* root = document.Root();
    if (root == nullptr) return;
    StatusText figures;
    FiguresStatusText(figures, document.Totals().totalFiles, document.Totals().totalFolders);
    SetStatusText(0, "%s", figures);
    SetStatusText(1, "%s", root->path.Text());
}

void ShowNodeFigures(ZoomView& view, const FolderNode& node, int32_t x, int32_t y) {
    view.ShowLabel(node.DisplayName(), x, y);
    // A shown file is one file itself, and no folder.
    const bool file = node.Kind() == NodeKind::File;
    const FolderNode* root = view.Document()->Root();
    // Without a root there is nothing to measure growth against, so the change text stays empty.
    const std::string change =
        root ? view.Growth().ChangeText(view.Growth().GrowthOf(node, *root)) : std::string();
    StatusText figures;
    // A shown file reports one file and no folders. A folder reports its own fileCount and the
    // count of its children that are not files.
    ItemFiguresStatusText(figures, file ? 1 : node.fileCount, file ? 0 : FolderChildren(node),
                          node.Size(), change.c_str());
    SetStatusText(0, "%s", figures);
    SetStatusText(1, "%s", node.path.Text());
}

void RefreshHover(ZoomView& view) {
    int32_t x = 0;
    int32_t y = 0;
    // Only a pointer inside the visible view's client area counts. Off the map, work is done only
    // while a label is up, so a second call there changes nothing.
    if (view.PointerAt(&x, &y)) {
        ShowHover(view, x, y);
    } else if (view.LabelX() != ZoomView::kNoLabel) {
        // The label and the figures would name what is no longer at its place.
        view.HoverFromPointer(nullptr);
        view.HideLabel();
        if (view.Document()->TreeIsPartial()) {
            // A running scan's progress has part 0.
            if (const FolderNode* root = view.Document()->Root())
                SetStatusText(1, "%s", root->path.Text());
        } else {
            ShowRootFigures(view);
        }
        view.RepaintLabel();
    }
}

void OnPointerLeft(ZoomView& view) {
    const TreeLock tree = view.Document()->TryTakeTree();
    // While a scan holds the tree its next renewal clears the hover; a node
    // the keys chose is not the pointer's.
    if (tree && !view.HoverIsFromKeys()) RefreshHover(view);
}

void ShowFiguresAtPointer(ZoomView& view) {
    int32_t x = 0;
    int32_t y = 0;
    if (view.PointerAt(&x, &y)) {
        ShowHover(view, x, y);
        return;
    }
    // Unlike RefreshHover, this brings back the root's figures even when no label was shown, and
    // it leaves the hovered node as it is.
    if (view.Document()->Root() == nullptr) return;
    view.HideLabel();
    ShowRootFigures(view);
    view.RepaintLabel();
}

void OnLeftClick(ZoomView& view, int32_t x, int32_t y) {
    const TreeLock tree = view.Document()->TryTakeTree();
    if (!tree) return;
    FolderNode* node = nullptr;
    const bool hit = view.NodeAt(x, y, &node, nullptr);
    if (view.Document()->Root() == nullptr) return;
    // A miss fits the root, so a click on empty space zooms all the way out.
    view.Fit(hit ? node : view.Document()->Root());
    RefreshHover(view);
}

bool SelectAt(ZoomView& view, int32_t x, int32_t y, NodeKind* kind, TextString* path) {
    const TreeLock tree = view.Document()->TryTakeTree();
    // A running scan's folders have nothing for the menus to act on yet.
    if (!tree || view.Document()->TreeIsPartial()) return false;
    FolderNode* node = nullptr;
    if (!view.NodeAt(x, y, &node, nullptr)) return false;
    // Only folders become selected. A hit on a file still returns true with its kind and path, and
    // the earlier selection stays in place.
    if (node->Kind() == NodeKind::Folder) view.Select(node);
    if (kind) *kind = node->Kind();
    if (path) path->Assign(node->path.Text());
    return true;
}

void ZoomCommand(ZoomView& view, int delta, int32_t pointerRow) {
    const TreeLock tree = view.Document()->TryTakeTree();
    // The step is not lost while a scan holds the tree: the view keeps it for the scan's next
    // renewal.
    if (!tree) return view.QueueZoom(delta, pointerRow);
    view.Zoom(delta, pointerRow);
    RefreshHover(view);
}

bool ScrollCommand(ZoomView& view, int request, int thumb) {
    // Codes the view does not handle pass straight through without taking the tree, so they still
    // reach the default processing during a scan.
    if (!ZoomView::IsScrollRequest(request)) return view.Scroll(request, thumb);
    const TreeLock tree = view.Document()->TryTakeTree();
    // A scroll made while the tree is busy is dropped, but it is still reported as handled.
    if (!tree) return true;
    view.Scroll(request, thumb);
    RefreshHover(view);
    return true;
}

void HoverAfterResize(ZoomView& view) {
    const TreeLock tree = view.Document()->TryTakeTree();
    // Before the scan completes, the status bar keeps the scan's own texts.
    if (tree && view.Document()->IsComplete()) RefreshHover(view);
}

void UpdateScrollBarCommand(ZoomView& view) {
    if (const TreeLock tree = view.Document()->TryTakeTree()) view.UpdateScrollBar();
}

bool ContainingFolderTarget(ZoomView& view, ShellTarget* target) {
    const TreeLock tree = view.Document()->TryTakeTree();
    if (!tree || !view.Selected() || view.Document()->TreeIsPartial()) return false;
    const FolderNode& node = *view.Selected();
    // The unique_ptr owns the path that ParentPath returns. With no parent, the node's own path is
    // explored and nothing is selected.
    const std::unique_ptr<FilePath> parent(ParentPath(node.path));
    target->path.Assign(parent ? parent->Text() : node.path.Text());
    target->explore = true;
    if (parent) {
        target->select.Assign(node.path.Text());
    } else {
        target->select.Release();
    }
    return true;
}

bool OpenItemTarget(ZoomView& view, ShellTarget* target) {
    const TreeLock tree = view.Document()->TryTakeTree();
    if (!tree || !view.Selected() || view.Document()->TreeIsPartial()) return false;
    target->path.Assign(view.Selected()->path.Text());
    target->explore = false;
    target->select.Release();
    return true;
}

void FitSelected(ZoomView& view) {
    const TreeLock tree = view.Document()->TryTakeTree();
    if (tree && view.Selected()) view.Fit(view.Selected());
}

void ShowFilesCommand(ZoomView& view) {
    const TreeLock tree = view.Document()->TryTakeTree();
    if (!tree || !view.Selected() || view.Document()->TreeIsPartial()) return;
    // The folder's children move: the hover may be one of them.
    view.DropHovered();
    ShowFiles(*view.Selected());
    view.RepaintAll();
}

void CollapseFilesCommand(ZoomView& view) {
    const TreeLock tree = view.Document()->TryTakeTree();
    if (!tree || !view.Selected() || view.Document()->TreeIsPartial()) return;
    // The folder's children move: the hover may be one of them.
    view.DropHovered();
    CollapseFiles(*view.Selected());
    view.RepaintAll();
}
