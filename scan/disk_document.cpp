#include "scan/disk_document.h"

#include "listing/parallel_enumerate.h"
#include "model/enumeration.h"
#include "platform/thread.h"

void ScanRequest::SetPath(const TextString& newPath) {
    std::lock_guard<std::mutex> guard(lock);
    path.Assign(newPath.Text());
}

TextString ScanRequest::Path() const {
    std::lock_guard<std::mutex> guard(lock);
    return path;
}

DiskDocument::DiskDocument() : scanThreads(DefaultScanThreads()) {
    request.document = this;
    // Children are byte copies of the templates, which must therefore own no
    // character block.
    folderTemplate.path.Release();
    fileTemplate.path.Release();
    computerTemplate.path.Release();
}

DiskDocument::~DiskDocument() {
    StopScans();
    view.reset();
    root.reset();
}

void DiskDocument::SetRoot(FolderNode* newRoot, bool savedTree) {
    TreeLock tree = TakeTree();
    root.reset(newRoot);
    complete = false;
    saved = savedTree;
}

void DiskDocument::StartScan(const TextString* path) {
    if (closing) return;
    TextString source;
    if (path != nullptr) {
        source.Assign(path);
    } else if (TreeLock tree = TryTakeTree()) {
        if (root) source.Assign(&root->path);
    } else {
        // A scan holds the tree: the request that started it names the path.
        source = request.Path();
    }
    // An empty request is not written, so no waiting thread reads it.
    if (source.Length() == 0) return;
    if (view) {
        // A scan that already holds the tree was told by its own request.
        if (TreeLock tree = TryTakeTree()) view->ScanStarting();
    }
    request.SetPath(source);
    {
        std::lock_guard<std::mutex> guard(activityMutex);
        ++runningScans;
    }
    ThreadHandle* thread = StartThread([](void* r) { ScanThread(static_cast<ScanRequest*>(r)); },
                                       &request, kScanThreadStackBytes);
    if (thread == nullptr) {
        ScanThreadEnded();
        return;
    }
    DetachThread(thread);
}

void DiskDocument::StartScan(const char* path) {
    const TextString text(path);
    StartScan(&text);
}

void DiskDocument::CancelScan() {
    std::lock_guard<std::mutex> guard(totals.control.cancelTextLock);
    totals.control.Cancel();
    totals.control.reports.End(ScanEnding{ScanEnd::Cancelled, 0, 0});
}

void DiskDocument::Resize(int width, int height) {
    if (!view) return;
    if (TreeLock tree = TryTakeTree()) {
        view->Resize(width, height);
    } else {
        view->Place(width, height);  // the scan's completion repaints
    }
}

void DiskDocument::FitView(FolderNode* node) {
    if (view) view->Fit(node);
}

void DiskDocument::OnScanCompleted() {
    TreeLock tree = TryTakeTree();
    // A newer scan holds the tree: its own end brings the view up to date.
    if (!tree || !viewStale) return;
    viewStale = false;
    // A cancelled scan's sums were settled after its last renewal: its tree
    // is fitted as a completed one is, or part of it would lie below the view.
    if (root != nullptr) {
        FitView(root.get());
    } else if (view) {
        view->Redraw();
    }
}

bool DiskDocument::OnTreeLent() {
    lending.MessageHandled();
    TreeLock tree = TryTakeTree();
    bool first = false;
    if (!tree || !lending.TakeRenewal(&first)) return false;
    if (view && root) view->ShowPartial(root.get(), first);
    lending.Renewed();
    return true;
}

bool DiskDocument::ScansRunning() const {
    std::lock_guard<std::mutex> guard(activityMutex);
    return runningScans > 0;
}

void DiskDocument::BeginClosing() {
    closing = true;
    std::lock_guard<std::mutex> guard(activityMutex);
    if (runningScans > 0) totals.control.Cancel();
}

void DiskDocument::StopScans() {
    BeginClosing();
    std::unique_lock<std::mutex> guard(activityMutex);
    activityEnded.wait(guard, [this] { return runningScans == 0; });
    closing = false;
}

void DiskDocument::ScanThreadEnded() {
    // The last touch of the document by a scan thread: once the count is zero
    // and the lock released, the document may be destroyed. The listener is
    // told under the lock, so whoever sees no scan running has been told too.
    std::lock_guard<std::mutex> guard(activityMutex);
    --runningScans;
    activityEnded.notify_all();
    if (scanListener) scanListener->ScanEnded();
}
