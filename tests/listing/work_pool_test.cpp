// The pause of a parallel scan's listing threads, one step at a time: each
// thread is held by the scan's seams at the point that matters, so the order
// below is the only one the test can take.
#include "listing/work_pool.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "model/scan_control.h"

namespace {

// The steps of the test in the order they are reached, each once.
class Steps {
public:
    enum Step { kOutside, kLendOn, kWaitingForLend, kBackInTree, kResumed, kCount };

    void Reach(Step step) {
        {
            std::lock_guard<std::mutex> guard(lock);
            reached[step] = true;
        }
        changed.notify_all();
    }
    void WaitFor(Step step) { WaitForEither(step, step); }
    // The one of the two that was reached first.
    Step WaitForEither(Step a, Step b) {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return reached[a] || reached[b]; });
        return reached[a] ? a : b;
    }

private:
    std::mutex lock;
    std::condition_variable changed;
    bool reached[kCount] = {};
};

// A listing thread waits outside the tree (a slow listing) while the scan
// pauses the pool and lends the tree; its wait ends during the lend. It must
// stay stopped until the resume and then list after it: counted back in
// during the lend and looking at the pause only once it is lifted, it would
// list with nothing ordering its writes after the lend's reads.
TEST(WorkPoolTest, ThreadBackFromOutsideDuringALendListsOnlyAfterTheResume) {
    ScanControl control;
    WorkPool pool(1, &control);
    Steps steps;
    control.seams.waitingForLend = [&] { steps.Reach(Steps::kWaitingForLend); };
    control.seams.backInTree = [&] {
        steps.Reach(Steps::kBackInTree);
        steps.WaitFor(Steps::kResumed);
    };
    double figures = 0.0;  // a folder's figures, which its listing writes
    std::thread listing([&] {
        pool.WaitOutsideTree([&] {
            steps.Reach(Steps::kOutside);
            steps.WaitFor(Steps::kLendOn);
        });
        figures = 1.0;
    });

    steps.WaitFor(Steps::kOutside);
    ASSERT_TRUE(pool.Pause(60000));
    const double lent = figures;  // the lend reads the tree
    steps.Reach(Steps::kLendOn);
    EXPECT_EQ(steps.WaitForEither(Steps::kWaitingForLend, Steps::kBackInTree),
              Steps::kWaitingForLend);
    pool.Resume();
    steps.Reach(Steps::kResumed);
    listing.join();

    EXPECT_EQ(lent, 0.0);
    EXPECT_EQ(figures, 1.0);
}

// A cancel wakes a thread that waits for work at once, and the pool is done.
TEST(WorkPoolTest, CancelWakesAThreadWaitingForWork) {
    ScanControl control;
    WorkPool pool(2, &control);
    bool taken = true;
    std::thread waiting([&] {
        SharedWork work;
        taken = pool.Take(&work);
    });
    // The other thread is busy: the first waits for work it may share out.
    EXPECT_FALSE(pool.WaitDone(50));
    control.Cancel();
    waiting.join();
    EXPECT_FALSE(taken);
    EXPECT_TRUE(pool.WaitDone(0));
}

}  // namespace
