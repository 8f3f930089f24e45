#include "app/open_path.h"

#include <memory>
#include <string>

#include "app/app_state.h"
#include "foundation/log_output.h"
#include "foundation/number_format.h"
#include "foundation/status_output.h"
#include "model/layout.h"
#include "model/saved_scan.h"
#include "platform/path_kind.h"

namespace {

// The status text cuts a path too long for it, visibly.
void CannotOpen(const char* path) { SetStatusText(0, "Cannot open %s", path); }

// The longest path a refusal's status text shows whole; a longer one keeps its
// start and its file name, so the line and the reason after it still show.
constexpr size_t kMostShownPathBytes = 120;

std::string ShownPath(const char* path) {
    const std::string whole = path;
    if (whole.size() <= kMostShownPathBytes) return whole;
    const size_t tail = kMostShownPathBytes / 2;
    return whole.substr(0, kMostShownPathBytes - tail - 3) + "..." +
           whole.substr(whole.size() - tail);
}

// A saved scan that was refused: the file, the line at fault and why, in the
// status bar and the log.
void RefusedSavedScan(const char* path, const LoadFailure& failure) {
    const std::string shown = ShownPath(path);
    if (failure.line > 0) {
        SetStatusText(0, "Cannot open %s, line %lld: %s", shown.c_str(),
                      static_cast<long long>(failure.line), failure.reason.c_str());
        LogLine("Saved scan %s refused at line %lld: %s", path,
                static_cast<long long>(failure.line), failure.reason.c_str());
    } else {
        SetStatusText(0, "Cannot open %s: %s", shown.c_str(), failure.reason.c_str());
        LogLine("Saved scan %s refused: %s", path, failure.reason.c_str());
    }
}

}  // namespace

void OpenPath(const char* path) {
    if (app.closing || !app.document) return;
    switch (KindOfPath(path)) {
        case PathKind::Folder:
            app.document->StartScan(path);
            return;
        case PathKind::File:
            OpenSavedScan(path);
            return;
        case PathKind::Missing:
            CannotOpen(path);
            return;
    }
}

void OpenSavedScan(const char* path) {
    if (app.closing || !app.document) return;
    // A running scan holds the tree until it ends, and the user-interface
    // thread never waits for it.
    if (app.document->ScansRunning()) return CannotOpen(path);
    auto root = std::make_unique<FolderNode>();
    ScanTotals totals;
    LoadFailure failure;
    if (!LoadScan(path, root.get(), &totals, &failure)) return RefusedSavedScan(path, failure);
    root->Walk(SortChildren, nullptr, 0, nullptr, nullptr, false);
    DiskDocument& document = *app.document;
    document.SetRoot(root.release());
    document.totalFiles = totals.totalFiles;
    document.totalFolders = totals.totalFolders;
    const TreeLock tree = document.TryTakeTree();
    if (!tree) return;
    if (DocumentView* view = document.View()) {
        view->TreeTaken();
        view->Fit(document.Root());
    }
    SetStatusText(0, "Files: %s   Directories: %s", GroupThousands(document.totalFiles),
                  GroupThousands(document.totalFolders));
    SetStatusText(1, "%s", document.Root()->path.Text());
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
