#include "app/open_path.h"

#include <memory>
#include <string>

#include "app/app_state.h"
#include "app/saved_scan_commands.h"
#include "app/window_title.h"
#include "foundation/path_ops.h"
#include "foundation/scan_status_texts.h"
#include "foundation/status_output.h"
#include "platform/path_kind.h"
#include "saved/saved_scan.h"
#include "scan/scan_pipeline.h"
#include "view/zoom_view.h"

namespace {

// The status text cuts a path too long for it, visibly.
void CannotOpen(const char* path, std::string* error) {
    SetError(error, "Cannot open " + std::string(path));
}

// Nobody chose the path in a dialog of ours, so no message box answers it:
// the map says it until the next command, where no hover overwrites it.
void ShowErrorOnMap(AppState& app, const std::string& text) {
    ZoomView* view = ViewOf(app.document.get());
    if (text.empty() || !view) return;
    view->ShowNotice(text.c_str());
    // A scan holding the tree repaints the map at its end.
    if (const TreeLock tree = app.document->TryTakeTree()) view->RepaintAll();
}

}  // namespace

void ClearErrorOnMap(AppState& app) {
    ZoomView* view = ViewOf(app.document.get());
    if (!view || !view->ClearNotice()) return;
    // A scan holding the tree repaints the map at its end.
    if (const TreeLock tree = app.document->TryTakeTree()) view->RepaintAll();
}

void OpenPath(AppState& app, const char* path) {
    if (app.closing || !app.document) return;
    std::string error;
    switch (KindOfPath(path)) {
        case PathKind::Folder:
            ScanFolder(app, path);
            return;
        case PathKind::File:
            if (!OpenSavedScan(app, path, &error)) ShowErrorOnMap(app, error);
            return;
        case PathKind::Missing:
        case PathKind::Denied:
            CannotOpen(path, &error);
            ShowErrorOnMap(app, error);
            return;
    }
}

void ScanFolder(AppState& app, const char* path) {
    if (app.closing || !app.document) return;
    TextString root(path);
    TrimRootPath(&root);
    app.document->StartScan(&root);
    ShowScannedPath(app);
}

bool OpenSavedScan(AppState& app, const char* path, std::string* error) {
    if (app.closing || !app.document) return false;
    // A running scan holds the tree until it ends, and the user-interface
    // thread never waits for it.
    if (app.document->ScansRunning()) {
        CannotOpen(path, error);
        return false;
    }
    LoadFailure failure;
    if (ShowSavedScan(app, path, &failure)) return true;
    if (!failure.reason.empty()) {
        const std::string text = ReportSavedScanRefusal(path, failure);
        if (error) *error = text;
    }
    return false;
}

bool ShowSavedScan(AppState& app, const char* path, LoadFailure* failure) {
    *failure = LoadFailure();
    if (app.closing || !app.document) return false;
    // OpenSavedScan says why not; this never waits for a scan.
    if (app.document->ScansRunning()) return false;
    auto root = std::make_unique<FolderNode>();
    ScanTotals totals;
    SavedScanSource source(path);
    const bool read = RunScanPipeline(source, root.get(), &totals);
    *failure = source.Failure();
    if (!read) return false;
    const std::string& time = source.SavedTime();
    DiskDocument& document = *app.document;
    document.SetRoot(root.release(), true);
    document.Totals().totalFiles = totals.totalFiles;
    document.Totals().totalFolders = totals.totalFolders;
    const TreeLock tree = document.TryTakeTree();
    if (!tree) return true;
    if (ZoomView* map = ViewOf(&document)) map->ClearNotice();
    if (DocumentView* view = document.View()) {
        view->TreeTaken();
        view->Fit(document.Root());
    }
    StatusText figures;
    FiguresStatusText(figures, document.Totals().totalFiles, document.Totals().totalFolders);
    SetStatusText(0, "%s", figures);
    SetStatusText(1, "%s", document.Root()->path.Text());
    ShowSavedScanTitle(app, document.Root()->path.Text(), time);
    return true;
}

void OpenDroppedItem(AppState& app, HDROP drop) {
    std::string path;
    const UINT length = DragQueryFileA(drop, 0, nullptr, 0);
    if (length > 0) {
        path.resize(length + 1);
        path.resize(DragQueryFileA(drop, 0, &path[0], length + 1));
    }
    DragFinish(drop);
    if (!path.empty()) OpenPath(app, path.c_str());
}
