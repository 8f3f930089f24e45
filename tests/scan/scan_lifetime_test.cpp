// Closing the document while its scan runs: the destructor stops the scan,
// waits for its thread and frees the tree (the leak check sees the rest).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "scan_test_support.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/tree_generator.h"
#include "view/zoom_view.h"

namespace {

using namespace scan_test;

TreeShape LargeShape() {
    TreeShape shape;
    shape.folders = 3000;
    shape.files = 3000;
    shape.largeFiles = 0;
    return shape;
}

class ScanLifetimeTest : public ScanTest {
protected:
    // One large tree for the whole suite: writing it is the slow part.
    static void SetUpTestSuite() {
        large = new FixtureTree;
        largeShape = new GeneratedTree(LargeShape());
        largeShape->WriteTo(large);
    }
    static void TearDownTestSuite() {
        delete largeShape;
        delete large;
    }

    void SetUp() override {
        small.AddFile("s.bin", 10);
        small.AddFolder("A");
        small.AddFile("A/a.bin", 20);
    }

    // A document as the program has it: with a view on a surface.
    std::unique_ptr<DiskDocument> NewDocument(ScanListener* listener) {
        auto document = std::make_unique<DiskDocument>();
        document->SetScanObserver(&reports);
        document->AttachView(std::make_unique<ZoomView>(document.get()));
        document->SetScanListener(listener);
        return document;
    }

    bool AnyCompletion() {
        for (const ScanReport& report : reports.Reports()) {
            if (report.kind == ScanReport::Kind::Ended && report.ending.how == ScanEnd::Completed) {
                return true;
            }
        }
        return false;
    }

    static FixtureTree* large;
    static GeneratedTree* largeShape;
    FixtureTree small;
    RecordingObserver reports;
};

FixtureTree* ScanLifetimeTest::large = nullptr;
GeneratedTree* ScanLifetimeTest::largeShape = nullptr;

// Closing at once: the thread may not even have started. Whatever it had
// done, the destructor returns and a later scan is not held up by the cancel
// the closed document left raised.
TEST_F(ScanLifetimeTest, ClosingRightAfterTheStartReturnsAndLeavesTheNextScanWhole) {
    CountingListener listener;
    auto document = NewDocument(&listener);
    document->StartScan(large->Root().c_str());
    document.reset();

    reports.Clear();
    CountingListener nextListener;
    auto next = NewDocument(&nextListener);
    next->StartScan(large->Root().c_str());
    ASSERT_TRUE(WaitForScans(*next));
    EXPECT_EQ(nextListener.ends, 1);
    const std::vector<ScanReport> said = reports.Reports();
    ASSERT_FALSE(said.empty());
    ASSERT_EQ(largeShape->Files().size(), 3000u);
    ASSERT_EQ(largeShape->Folders().size(), 3000u);
    EXPECT_TRUE(IsCompletion(said.back(), 3000, 3000));
}

// Closing while the scan is inside the tree: the cancel reaches it, it ends
// without completing, and the destructor waited for it.
TEST_F(ScanLifetimeTest, ClosingMidTreeStopsTheScanAndWaitsForIt) {
    CountingListener listener;
    auto document = NewDocument(&listener);
    reports.ArmHold();
    document->StartScan(large->Root().c_str());
    ASSERT_TRUE(reports.WaitUntilHeld());
    ScanControl& control = document->Totals().control;
    ASSERT_FALSE(control.Cancelled());

    std::thread closer([&] { document.reset(); });
    EXPECT_TRUE(WaitFor([&] { return control.Cancelled(); }));
    reports.Release();
    closer.join();

    EXPECT_EQ(document, nullptr);
    EXPECT_FALSE(reports.HoldTimedOut());
    EXPECT_EQ(listener.ends, 1);  // told, though the scan did not complete
    EXPECT_FALSE(AnyCompletion());
    EXPECT_EQ(reports.Progress().size(), 1u);
    EXPECT_EQ(reports.ScanStates(), (std::vector<bool>{true, false}));
}

// Closing while a requested scan still waits for the scan lock (behind the
// scan before it, or just not yet scheduled): once it gets the lock it must
// not scan, or closing the program waits for a whole scan of the drive.
TEST_F(ScanLifetimeTest, ClosingStopsAScanThatStillWaitsForTheLock) {
    CountingListener listener;
    auto document = NewDocument(&listener);
    ScanControl& control = document->Totals().control;
    std::unique_lock<std::mutex> otherScan(control.scanLock);
    document->StartScan(small.Root().c_str());
    ASSERT_TRUE(WaitForCancelRaised(*document));  // the thread waits for the lock
    control.ClearCancel();

    std::thread closer([&] { document.reset(); });
    EXPECT_TRUE(WaitFor([&] { return control.Cancelled(); }));  // the destructor asked for the stop
    otherScan.unlock();
    closer.join();

    EXPECT_EQ(listener.ends, 1);  // told, so a closing program stops waiting
    EXPECT_FALSE(AnyCompletion());
}

}  // namespace
