// The scan thread: one per request, serialised by the control's scan lock.

#include <chrono>
#include <cstdio>
#include <memory>

#include "foundation/log_output.h"
#include "foundation/number_format.h"
#include "model/drives.h"
#include "platform/folder_search.h"
#include "scan/disk_document.h"
#include "scan/scan_pipeline.h"

namespace {

const char* CountedNoun(int64_t count, const char* one, const char* many) {
    return count == 1 ? one : many;
}

// The log's last line of a scan: how it ended, how long it took and what it
// found; the links it did not enter are counted here, their own lines shown
// only on request.
void LogScanEnd(const TextString& path, bool complete, double seconds, const ScanTotals& totals,
                double bytes) {
    char links[64] = "";
    if (totals.linksNotEntered > 0) {
        std::snprintf(links, sizeof links, ", %s %s not entered",
                      GroupThousands(totals.linksNotEntered),
                      CountedNoun(totals.linksNotEntered, "link", "links"));
    }
    LogLine("Scan of %s %s after %.1f s: %s %s, %s %s, %s%s", path.Text(),
            complete ? "completed" : "cancelled", seconds, GroupThousands(totals.totalFiles),
            CountedNoun(totals.totalFiles, "file", "files"), GroupThousands(totals.totalFolders),
            CountedNoun(totals.totalFolders, "folder", "folders"), SizeText(bytes), links);
}

}  // namespace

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
        LogLine("Scan of %s started (again, on 1 thread)", path.Text());
        source = std::make_unique<RelistingSource>(lender);
    } else {
        root = std::make_unique<FolderNode>();
        root->path.Assign(path.Text());
        totals.referenceSize = ReferenceSizeFor(path);
        const int threads = scanThreads;
        LogLine("Scan of %s started on %d %s", path.Text(), threads,
                CountedNoun(threads, "thread", "threads"));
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
            LogScanEnd(path, d->complete, took.count(), d->totals, d->totals.referenceSize);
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
