/*
 * Hands folder work between listing threads through one queue, guarded by one mutex, with one
 * condition variable that every wait shares, so each change of state is followed by notify_all.
 * busy starts at the thread count and drops while a thread waits in Take; an empty queue with busy
 * at zero means all work is done. Pause raises pausing and waits until stopped equals busy: each
 * busy thread then sits in PausePoint or in WaitOutsideTree, and waiting takers get nothing.
 * Resume lowers pausing again.
 */
#include "listing/work_pool.h"

#include <chrono>

void WorkPool::Give(SharedWork work) {
    {
        std::lock_guard<std::mutex> guard(lock);
        queue.push_back(std::move(work));
        // Take raises hungry and Give lowers it, so hungry is waiting takers minus queued work.
        // With two takers waiting and one Give, it is 1, and Hungry still asks for more.
        hungry.fetch_sub(1, std::memory_order_relaxed);
    }
    changed.notify_all();
}

bool WorkPool::Take(SharedWork* work) {
    std::unique_lock<std::mutex> guard(lock);
    // The caller's previous work is finished. A thread's first Take also lands here, since busy
    // began at the thread count.
    --busy;
    hungry.fetch_add(1, std::memory_order_relaxed);
    for (;;) {
        // With nothing queued and nobody busy, no thread is left that could queue more.
        if (control->Cancelled() || (queue.empty() && busy == 0)) {
            done = true;
            changed.notify_all();
            return false;
        }
        // A paused pool hands nothing out: the taker would list a folder.
        if (!queue.empty() && !pausing) break;
        changed.wait(guard);
    }
    *work = std::move(queue.front());
    queue.pop_front();
    // The taker counts as busy again, so the pool is not judged done while it lists.
    ++busy;
    return true;
}

void WorkPool::Withdraw() {
    {
        std::lock_guard<std::mutex> guard(lock);
        --busy;
        // Nobody else may be left to notice that the work is done.
        if (busy == 0 && queue.empty()) done = true;
    }
    changed.notify_all();
}

bool WorkPool::WaitDone(int milliseconds) {
    std::unique_lock<std::mutex> guard(lock);
    return changed.wait_for(guard, std::chrono::milliseconds(milliseconds), [&] { return done; });
}

bool WorkPool::Pause(int milliseconds) {
    std::unique_lock<std::mutex> guard(lock);
    pausing = true;
    pauseWanted.store(true, std::memory_order_release);
    const bool quiet = changed.wait_for(guard, std::chrono::milliseconds(milliseconds), [&] {
        // Threads waiting in Take are not in busy, and they get nothing while pausing is set.
        return done || control->Cancelled() || stopped == busy;
    });
    // Pausing stays set on success, and the caller must call Resume.
    if (quiet && !done && !control->Cancelled()) return true;
    pausing = false;
    pauseWanted.store(false, std::memory_order_release);
    changed.notify_all();
    return false;
}

void WorkPool::Resume() {
    {
        std::lock_guard<std::mutex> guard(lock);
        pausing = false;
        pauseWanted.store(false, std::memory_order_release);
    }
    changed.notify_all();
}

void WorkPool::PausePoint() {
    // An atomic check per folder keeps the lock off the common path. The flag is looked at again
    // under the lock, since the pause may have ended in between.
    if (!pauseWanted.load(std::memory_order_acquire)) return;
    std::unique_lock<std::mutex> guard(lock);
    if (!pausing) return;
    ++stopped;
    // Pause's predicate compares stopped with busy.
    changed.notify_all();
    changed.wait(guard, [&] { return !pausing; });
    --stopped;
}

void WorkPool::CancelRaised() {
    // Taken so that a thread between its look at the flag and its wait
    // cannot miss the wake.
    { std::lock_guard<std::mutex> guard(lock); }
    changed.notify_all();
}

void WorkPool::GoOutside() {
    {
        std::lock_guard<std::mutex> guard(lock);
        // Counted as stopped, so a Pause does not wait for this thread.
        ++stopped;
    }
    changed.notify_all();
}

void WorkPool::ComeBackIn() {
    {
        std::unique_lock<std::mutex> guard(lock);
        if (pausing) {
            if (control->seams.waitingForLend) control->seams.waitingForLend();
            changed.wait(guard, [&] { return !pausing; });
        }
        --stopped;
    }
    if (control->seams.backInTree) control->seams.backInTree();
}
