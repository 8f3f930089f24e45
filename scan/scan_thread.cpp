// The scan thread: one per request, serialised by the control's scan lock.

#include <chrono>
#include <memory>

#include "model/drives.h"
#include "platform/folder_search.h"
#include "scan/disk_document.h"
#include "scan/scan_pipeline.h"

void DiskDocument::ScanLocked(const TextString& path) {
    TreeLock tree = TakeTree();
    if (view) view->TreeTaken();
    totals.linkedFiles.Clear();
    totals.files.Clear();  // a refresh counts every file again, as a new scan does
    StartNewDescent();
    totals.totalFiles = 0;
    totals.totalFolders = 0;
    totals.linksNotEntered = 0;
    const bool sameRoot = root != nullptr && complete && root->path.Compare(path) == 0;
    // A lent partial tree is never taken for a completed one.
    complete = false;
    saved = false;
    TreeLender* lender = liveMap ? &lending : nullptr;
    lending.BeginScan(&tree, scanListener, &totals.control);
    std::unique_ptr<TreeSource> source;
    if (sameRoot) {
        totals.referenceSize = root->Size();
        totals.control.reports.Planned(ScanPlan{path.Text(), true, 1});
        source = std::make_unique<RelistingSource>(lender);
    } else {
        root = std::make_unique<FolderNode>();
        root->path.Assign(path.Text());
        totals.referenceSize = ReferenceSizeFor(path);
        const int threads = scanThreads;
        totals.control.reports.Planned(ScanPlan{path.Text(), false, threads});
        source = std::make_unique<FolderListingSource>(threads, lender);
    }
    RunScanPipeline(*source, root.get(), &totals, [&] {
        lending.EndScan();
        // The lends may have left references into the tree, whose records
        // the sort moves.
        if (view && lending.LentThisScan()) view->TreeTaken();
    });
    complete = !totals.control.Cancelled();
    if (complete) completedSizes.Remember(path, root->Size());
    // From here on the best known size is the tree's own, which the scroll
    // bar also measures the map against.
    totals.referenceSize = root->Size();
    viewStale = true;
}

double DiskDocument::ReferenceSizeFor(const TextString& path) const {
    double bytes = 0.0;
    if (completedSizes.Find(path, &bytes)) return bytes;
    return IsDriveRoot(path) ? UsedSpace(path) : 0.0;
}

void ScanThread(ScanRequest* request) {
    DiskDocument* d = request->document;
    ScanControl& control = d->totals.control;
    control.Cancel();  // a scan still running stops early
    {
        std::lock_guard<std::mutex> scan(control.scanLock);
        const TextString path = request->Path();
        {
            // Cleared before the closing check, so a close from here on stops
            // this scan instead of being wiped out. A cancel comes wholly
            // before (wiped out, the scan shows its progress) or wholly after
            // (the scan stops, and its cancel stays the last report).
            std::lock_guard<std::mutex> guard(control.cancelTextLock);
            control.ClearCancel();
            control.reports.Begin();
        }
        if (path.Length() > 0 && !d->closing) {
            control.reports.Scanning(true);
            control.reports.Started(path.Text());
            const auto started = std::chrono::steady_clock::now();
            d->ScanLocked(path);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
            // The tree's size, as the scan left it in the reference size.
            const ScanTotals& totals = d->totals;
            control.reports.Finished(ScanSummary{path.Text(), d->complete, took.count(),
                                                 totals.totalFiles, totals.totalFolders,
                                                 totals.referenceSize, totals.linksNotEntered});
            if (d->complete) {
                control.reports.End(
                    ScanEnding{ScanEnd::Completed, d->totals.totalFiles, d->totals.totalFolders});
            }
            // Still under the lock, so that a scan waiting for it shows its
            // scanning state after this one's idle state, never before.
            control.reports.Scanning(false);
        }
    }
    d->ScanThreadEnded();
}
