#include "app/open_path.h"

#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/saved_scan_commands.h"
#include "app/window_title.h"
#include "foundation/number_format.h"
#include "foundation/path_ops.h"
#include "foundation/status_output.h"
#include "model/layout.h"
#include "model/saved_scan.h"
#include "platform/path_kind.h"

namespace {

// The status text cuts a path too long for it, visibly.
void CannotOpen(const char* path) { SetStatusText(0, "Cannot open %s", path); }

}  // namespace

void OpenPath(const char* path) {
    if (app.closing || !app.document) return;
    switch (KindOfPath(path)) {
        case PathKind::Folder:
            ScanFolder(path);
            return;
        case PathKind::File:
            OpenSavedScan(path);
            return;
        case PathKind::Missing:
        case PathKind::Denied:
            CannotOpen(path);
            return;
    }
}

void ScanFolder(const char* path) {
    if (app.closing || !app.document) return;
    TextString root(path);
    TrimRootPath(&root);
    app.document->StartScan(&root);
    ShowScannedPath();
}

void OpenSavedScan(const char* path) {
    LoadFailure failure;
    // Without a reason the scan running said so already.
    if (!ShowSavedScan(path, &failure) && !failure.reason.empty())
        ReportSavedScanRefusal(path, failure);
}

bool ShowSavedScan(const char* path, LoadFailure* failure) {
    *failure = LoadFailure();
    if (app.closing || !app.document) return false;
    // A running scan holds the tree until it ends, and the user-interface
    // thread never waits for it.
    if (app.document->ScansRunning()) {
        CannotOpen(path);
        return false;
    }
    auto root = std::make_unique<FolderNode>();
    ScanTotals totals;
    std::string time;
    if (!LoadScan(path, root.get(), &totals, failure, &time)) return false;
    root->Walk(SortChildren, nullptr, 0, nullptr, nullptr, false);
    DiskDocument& document = *app.document;
    document.SetRoot(root.release());
    document.totalFiles = totals.totalFiles;
    document.totalFolders = totals.totalFolders;
    const TreeLock tree = document.TryTakeTree();
    if (!tree) return true;
    if (DocumentView* view = document.View()) {
        view->TreeTaken();
        view->Fit(document.Root());
    }
    SetStatusText(0, "Files: %s   Directories: %s", GroupThousands(document.totalFiles),
                  GroupThousands(document.totalFolders));
    SetStatusText(1, "%s", document.Root()->path.Text());
    ShowSavedScanTitle(document.Root()->path.Text(), time);
    return true;
}

void OpenDroppedItem(HDROP drop) {
    std::string path;
    const UINT length = DragQueryFileA(drop, 0, nullptr, 0);
    if (length > 0) {
        path.resize(length + 1);
        path.resize(DragQueryFileA(drop, 0, &path[0], length + 1));
    }
    DragFinish(drop);
    if (!path.empty()) OpenPath(path.c_str());
}
