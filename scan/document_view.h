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
    // A scan has taken the tree and may move or free any node: drop every
    // reference into it. Called on the scan thread while it holds the tree.
    virtual void TreeTaken() = 0;
};

// Told on the scan thread that a scan ran to the end. The program posts this
// to its user-interface thread, which then fits the new tree (see
// DiskDocument::OnScanCompleted); nothing draws from the scan thread.
class ScanListener {
public:
    virtual ~ScanListener() = default;
    virtual void ScanCompleted() = 0;
};
