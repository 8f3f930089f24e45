#pragma once
// What steers a running scan from outside and what it reports through: the
// cancel, the locks that make its start and its cancel one step each, the
// scan's reports, and the seams through which tests hold its threads at
// chosen points. One object per scan document, handed
// down to every thread of the scan, so nothing of it is program-wide.

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "model/scan_reports.h"

// Called by tests only; each is empty in the program.
struct ScanSeams {
    // A folder's path before it is listed, on the listing thread, outside the
    // tree (a lend does not wait for it): stands for a slow listing.
    std::function<void(const char* path)> beforeListing;
    // A listing thread back from outside the tree waits for a lend to end;
    // called under the listing threads' lock, so it may only signal.
    std::function<void()> waitingForLend;
    // A listing thread back from outside the tree, counted in again, just
    // before it lists.
    std::function<void()> backInTree;
};

class ScanControl {
public:
    // Something a scan's thread waits on, woken when the cancel is raised
    // instead of looking at the flag every so often.
    class Waiter {
    public:
        virtual void CancelRaised() = 0;

    protected:
        ~Waiter() = default;
    };

    ScanControl() = default;
    ScanControl(const ScanControl&) = delete;
    ScanControl& operator=(const ScanControl&) = delete;

    // Raised by the user's cancel, by every newer request and by closing;
    // wakes every waiter.
    void Cancel();
    void ClearCancel() { cancelled.store(false, std::memory_order_release); }
    bool Cancelled() const { return cancelled.load(std::memory_order_acquire); }

    // Waiters are told of every cancel from Watch until Unwatch; Unwatch
    // returns only once no cancel is telling it any more.
    void Watch(Waiter* waiter);
    void Unwatch(Waiter* waiter);

    // Held by a scan thread for its whole scan: the scans of one document
    // run one after the other.
    std::mutex scanLock;
    // Makes a cancel and its report one step against a starting scan, which
    // clears the cancel and lets its progress show again in one step too.
    std::mutex cancelTextLock;

    // The progress, end and scanning reports of this control's scans.
    ScanReports reports;

    ScanSeams seams;

private:
    std::atomic<bool> cancelled{false};
    std::mutex waitersLock;
    std::vector<Waiter*> waiters;  // under waitersLock
};

// Watches for cancels for as long as it lives.
class CancelWatch {
public:
    CancelWatch(ScanControl* control, ScanControl::Waiter* waiter)
        : control(control), waiter(waiter) {
        control->Watch(waiter);
    }
    ~CancelWatch() { control->Unwatch(waiter); }
    CancelWatch(const CancelWatch&) = delete;
    CancelWatch& operator=(const CancelWatch&) = delete;

private:
    ScanControl* control;
    ScanControl::Waiter* waiter;
};
