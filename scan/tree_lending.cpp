#include "scan/tree_lending.h"

#include <algorithm>

void TreeLending::BeginScan(TreeLock* scanTree, ScanListener* scanListener,
                            ScanControl* scanControl) {
    tree = scanTree;
    listener = scanListener;
    control = scanControl;
    control->Watch(this);
    // The first lend comes at the scan's first progress report.
    lastLendEnd = Clock::now() - kShortestInterval;
    interval = kShortestInterval;
    lends = 0;
    firstDone = false;
    // A message the last scan posted may never have been handled.
    posted.store(false, std::memory_order_release);
}

void TreeLending::EndScan() {
    control->Unwatch(this);
    tree = nullptr;
}

void TreeLending::CancelRaised() {
    { std::lock_guard<std::mutex> guard(renewalMutex); }
    renewalDone.notify_all();
}

bool TreeLending::LendDue() {
    // A user-interface thread that has not handled the last message yet is
    // busy: lending again would only stop the scan.
    if (tree == nullptr || posted.load(std::memory_order_acquire)) return false;
    return Clock::now() - lastLendEnd >= interval;
}

void TreeLending::Lend() {
    const Clock::time_point start = Clock::now();
    ++lends;
    {
        std::lock_guard<std::mutex> guard(renewalMutex);
        renewed = false;
    }
    lent.store(true, std::memory_order_release);
    tree->unlock();
    if (listener) {
        posted.store(true, std::memory_order_release);
        listener->TreeLent();
        std::unique_lock<std::mutex> guard(renewalMutex);
        renewalDone.wait_for(guard, kLendWindow, [&] { return renewed || control->Cancelled(); });
    }
    // Waits at most for the renewal under way.
    tree->lock();
    lent.store(false, std::memory_order_release);
    lastLendEnd = Clock::now();
    const Clock::duration spent = lastLendEnd - start;
    interval = std::min<Clock::duration>(
        std::max<Clock::duration>(kShortestInterval, spent * kIntervalsPerLend), kLongestInterval);
}

bool TreeLending::TakeRenewal(bool* first) {
    if (!Lent()) return false;
    *first = !firstDone;
    firstDone = true;
    return true;
}

void TreeLending::Renewed() {
    {
        std::lock_guard<std::mutex> guard(renewalMutex);
        renewed = true;
    }
    renewalDone.notify_all();
}
