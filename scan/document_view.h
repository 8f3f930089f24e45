#pragma once
// What the scan document needs from the view state that it owns. The view
// layer implements it, so the document builds without any window.

class FolderNode;

class DocumentView {
public:
    virtual ~DocumentView() = default;
    // Fit and Resize are called with the tree held.
    // Fits the node (or nothing) to the window and repaints.
    virtual void Fit(FolderNode* node) = 0;
    // The main window's outer size changed: places the view and repaints.
    virtual void Resize(int width, int height) = 0;
    // The same without the repaint, for when a scan holds the tree.
    virtual void Place(int width, int height) = 0;
    // Repaints the map and the scroll bar as they stand, after a scan that
    // ended without completing (a resize meanwhile was only placed).
    virtual void Redraw() = 0;
    // A scan has taken the tree and may move or free any node: drop every
    // reference into it. Called on the scan thread while it holds the tree.
    virtual void TreeTaken() = 0;
    // A scan was asked for and is about to start. Called on the asking
    // thread, with the tree held.
    virtual void ScanStarting() {}
    // A running scan lent its partial tree (see TreeLending): lay out what
    // is drawn, a finished folder's children in their final order and the
    // others in the tree's current order, and repaint, fitting the root on
    // the scan's first renewal. Called on the user-interface thread with the tree held; the
    // tree may only be read and its positions written.
    virtual void ShowPartial(FolderNode* root, bool first) {
        (void)root;
        (void)first;
    }
};

// Told by every scan thread as its very last act, whether it scanned, was
// cancelled or had nothing to do, with the document's activity lock held: it
// must neither block nor call the document. The
// program posts this to its user-interface thread, which then brings the view
// up to date (see DiskDocument::OnScanCompleted) and, while closing, checks
// whether any scan still runs. Nothing draws from the scan thread.
class ScanListener {
public:
    virtual ~ScanListener() = default;
    virtual void ScanEnded() = 0;
    // A running scan has lent its tree: the program posts this to its
    // user-interface thread, which then calls DiskDocument::OnTreeLent.
    // Called on the scan thread, which waits a moment for that call.
    virtual void TreeLent() {}
};
