#pragma once
// Hands the end of each scan to the user-interface thread.

#include <windows.h>

#include "app/main_window.h"
#include "scan/document_view.h"

// Called on the scan thread under the document's activity lock, so it only
// posts: the main window then brings the view up to date, and a closing
// program's wait wakes up to see whether any scan still runs.
class PostingScanListener : public ScanListener {
public:
    explicit PostingScanListener(HWND window) : window(window) {}
    void ScanEnded() override { PostMessageA(window, kScanEndedMessage, 0, 0); }
    void TreeLent() override { PostMessageA(window, kTreeLentMessage, 0, 0); }

private:
    HWND window;
};
