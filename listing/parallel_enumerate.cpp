// Enumeration of one folder's subtree by several listing threads.

#include <iterator>
#include <memory>
#include <vector>

#include "listing/listing_worker.h"
#include "listing/parallel_enumerate.h"
#include "listing/work_pool.h"
#include "model/enumeration.h"
#include "model/layout.h"
#include "model/node_array.h"
#include "model/partial_sums.h"
#include "model/progress.h"
#include "model/serial_lending.h"
#include "platform/folder_search.h"
#include "platform/processors.h"
#include "platform/thread.h"

namespace {

// Under Wine a thread waits for the server at every folder it opens; on one
// CPU a second thread only adds switches, across two it lists meanwhile, so
// one per processor is the fastest there too (see README.md).
constexpr int kMostDefaultThreads = 8;
// The window shows at most ten texts a second; more would only be dropped.
constexpr int kProgressMilliseconds = 100;
// A listing thread recurses once per folder level, as the scan thread does.
constexpr size_t kListingThreadStackBytes = 1 << 20;

// Longest wait for the listing threads to stop between folders before a
// lend of the tree is given up for this time; the threads already stopped
// wait meanwhile, so a folder that lists slowly (a large one, a network
// share) is given this many progress reports before the next try.
constexpr int kPauseMilliseconds = 20;
constexpr int kReportsAfterFailedPause = 5;

void ShowProgress(double runningTotal, ScanTotals* totals,
                  const std::vector<std::unique_ptr<ListingWorker>>& workers) {
    int32_t files = totals->totalFiles;
    int32_t folders = totals->totalFolders;
    for (const auto& worker : workers) {
        runningTotal += worker->tally.bytes.load(std::memory_order_relaxed);
        files += worker->tally.files.load(std::memory_order_relaxed);
        folders += worker->tally.folders.load(std::memory_order_relaxed);
    }
    ReportProgress(runningTotal, files, folders, *totals);
}

// The scan on one thread, offering the tree between folders when lent.
double EnumerateOnOneThread(FolderNode* root, double* runningTotal, ScanTotals* totals,
                            TreeLender* lender) {
    SerialLending lending(lender, root, &totals->control);
    const SerialLendingScope scope(totals, lender ? &lending : nullptr);
    return Enumerate(*root, runningTotal, totals);
}

}  // namespace

int DefaultScanThreads() {
    const int processors = ProcessorCount();
    return processors < kMostDefaultThreads ? processors : kMostDefaultThreads;
}

double EnumerateInParallel(FolderNode* root, int threads, double* runningTotal, ScanTotals* totals,
                           TreeLender* lender) {
    if (threads <= 1 || root->Kind() == NodeKind::Computer) {
        return EnumerateOnOneThread(root, runningTotal, totals, lender);
    }
    ScanControl& control = totals->control;
    if (control.Cancelled()) return 0.0;
    root->position = *runningTotal;
    const unsigned long metAgainBefore = FoldersMetAgain();

    WorkPool pool(threads, &control);
    SharedLinkedFiles linkedFiles;
    std::vector<std::unique_ptr<ListingWorker>> workers;
    for (int i = 0; i < threads; ++i) {
        workers.push_back(std::make_unique<ListingWorker>(static_cast<size_t>(i), &pool, &control,
                                                          &linkedFiles, totals->keepFiles));
    }
    // The root starts a descent of its own, as the scan on one thread does.
    pool.Give(SharedWork{root, 0, 0, nullptr});
    std::vector<ThreadHandle*> running;
    for (const auto& worker : workers) {
        ThreadHandle* thread = StartThread([](void* w) { static_cast<ListingWorker*>(w)->Run(); },
                                           worker.get(), kListingThreadStackBytes);
        if (thread == nullptr) {
            pool.Withdraw();
        } else {
            running.push_back(thread);
        }
    }
    if (running.empty()) return EnumerateOnOneThread(root, runningTotal, totals, lender);

    // A cancelled scan shows no more progress, as on one thread.
    int reportsBeforeLend = 0;
    while (!pool.WaitDone(kProgressMilliseconds)) {
        if (control.Cancelled()) continue;
        ShowProgress(*runningTotal, totals, workers);
        if (!lender || reportsBeforeLend-- > 0 || !lender->LendDue()) continue;
        if (!pool.Pause(kPauseMilliseconds)) {
            reportsBeforeLend = kReportsAfterFailedPause;
            continue;
        }
        SettlePartialSums(root);
        lender->Lend();
        pool.Resume();
    }
    for (ThreadHandle* thread : running) JoinThread(thread);

    // A folder that mounts show twice counts where the order of a scan on one
    // thread meets it first, which only that scan can tell: a tree of such
    // folders is scanned again on one thread.
    if (FoldersMetAgain() != metAgainBefore && !control.Cancelled()) {
        root->ClearChildren();
        StartNewDescent();
        return EnumerateOnOneThread(root, runningTotal, totals, lender);
    }
    std::vector<LaterSighting> later;
    for (const auto& worker : workers) {
        totals->totalFiles += worker->tally.files.load(std::memory_order_relaxed);
        totals->totalFolders += worker->tally.folders.load(std::memory_order_relaxed);
        totals->linksNotEntered += worker->tally.linksNotEntered;
        std::vector<LaterSighting>& own = worker->tally.laterSightings;
        later.insert(later.end(), std::make_move_iterator(own.begin()),
                     std::make_move_iterator(own.end()));
        if (totals->keepFiles) totals->files.Merge(worker->tally.scanFiles);
    }
    // A cancelled scan keeps each linked file where it was counted: a folder
    // dropped half-listed may have counted one, and has no bytes to give.
    const bool cancelled = control.Cancelled();
    if (!cancelled) {
        const std::vector<Recount> recounts = linkedFiles.Settle(root, &later);
        if (totals->keepFiles) {
            std::vector<ThreadFiles> threadFiles;
            for (const auto& worker : workers) {
                threadFiles.push_back(
                    ThreadFiles{&worker->tally.scanFiles.types, &worker->tally.largestLinked});
            }
            SettleLinkedNames(recounts, later, threadFiles, &totals->files);
        }
    }
    // The sums and positions a scan on one thread leaves: each folder's
    // children summed in order, each child placed after the ones before it.
    SumSubtree(root);
    LayOutSubtree(root);
    *runningTotal += root->Size();
    if (cancelled) return 0.0;
    ReportProgress(*runningTotal, *totals);
    return root->Size();
}
