#pragma once
// The work that a parallel scan's listing threads hand to each other: a run
// of one folder's subfolders, each a whole subtree to enumerate, with the
// descent they lie in.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "model/folder_node.h"
#include "model/scan_control.h"
#include "platform/folder_search.h"

// A descent copy shared by the folders handed out below one folder.
using SharedDescent = std::shared_ptr<DescentCopy>;

struct SharedWork {
    FolderNode* folder;
    // The run of children [first, end); without a descent, the folder itself,
    // which starts a descent of its own (the scan's root).
    int32_t first;
    int32_t end;
    SharedDescent descent;
};

class WorkPool : private ScanControl::Waiter {
public:
    // The control's cancel ends the work and wakes every thread that waits.
    WorkPool(int threads, ScanControl* control)
        : control(control), busy(threads), watch(control, this) {}

    // Adds work and wakes a waiting thread.
    void Give(SharedWork work);
    // Waits for work: false once no thread has work left, or the scan is
    // cancelled. The caller's previous work is done.
    bool Take(SharedWork* work);
    // Threads waiting in Take; a busy thread shares out work while any do.
    bool Hungry() const { return hungry.load(std::memory_order_relaxed) > 0; }
    int HungryCount() const { return hungry.load(std::memory_order_relaxed); }
    // A thread that could not be started: it will never take work.
    void Withdraw();
    // Waits up to the given time for every thread to be done; true when they are.
    bool WaitDone(int milliseconds);

    // Stopping the listing threads at folder boundaries, so that the tree can
    // be lent while nothing in it changes. Pause waits up to the given time
    // until every thread is stopped (or waits for work) and answers true; on
    // a timeout, or once the work is done, it lets them go and answers false.
    bool Pause(int milliseconds);
    void Resume();
    // A listing thread between folders: waits while the pool is paused.
    void PausePoint();
    // Runs the wait outside the tree, counted as stopped: a pause does not wait
    // for it, and the thread comes back only once no pause is on.
    template <typename Wait>
    void WaitOutsideTree(Wait wait) {
        GoOutside();
        wait();
        ComeBackIn();
    }

private:
    void CancelRaised() override;
    void GoOutside();
    // Counted as stopped until no pause is on, in one step under the lock: a
    // thread that counted itself in during a lend and looked at the pause
    // only after the resume would list with nothing ordering its writes after
    // the lend's reads.
    void ComeBackIn();

    ScanControl* control;

    // Under lock.
    std::mutex lock;
    std::condition_variable changed;
    std::deque<SharedWork> queue;
    int busy;  // threads not waiting in Take
    bool done = false;
    bool pausing = false;  // no work is handed out, and threads stop at PausePoint
    int stopped = 0;       // busy threads that change nothing in the tree

    // Atomics, read without the lock. pauseWanted is looked at every folder;
    // a thread that sees the pause lifted is ordered after the resume's lend.
    std::atomic<int> hungry{0};
    std::atomic<bool> pauseWanted{false};

    CancelWatch watch;  // last: watches only while the rest exists
};
