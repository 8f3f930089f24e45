#pragma once
// The folders that a parallel scan's listing threads hand to each other.
// Each is a whole subtree to enumerate, with the descent it lies in.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "model/folder_node.h"
#include "platform/folder_search.h"

// A descent copy shared by the folders handed out below one folder.
using SharedDescent = std::shared_ptr<DescentCopy>;

struct SharedFolder {
    FolderNode* folder;
    SharedDescent descent;  // null: the folder starts a descent of its own
};

class WorkPool {
public:
    explicit WorkPool(int threads) : busy(threads) {}

    // Adds a folder to enumerate and wakes a waiting thread.
    void Give(SharedFolder folder);
    // Waits for a folder: false once no thread has work left, or the scan is
    // cancelled. The caller's previous work is done.
    bool Take(SharedFolder* folder);
    // Threads waiting in Take; a busy thread shares out work while any do.
    bool Hungry() const { return hungry.load(std::memory_order_relaxed) > 0; }
    int HungryCount() const { return hungry.load(std::memory_order_relaxed); }
    // A thread that could not be started: it will never take work.
    void Withdraw();
    // Waits up to the given time for every thread to be done; true when they are.
    bool WaitDone(int milliseconds);

private:
    std::mutex lock;
    std::condition_variable changed;
    std::deque<SharedFolder> folders;
    int busy;  // threads not waiting in Take
    bool done = false;
    std::atomic<int> hungry{0};
};
