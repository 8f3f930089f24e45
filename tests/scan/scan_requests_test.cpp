// Requests that arrive while a scan runs: the running scan stops, the waiting
// threads scan the latest request, one fully and the other as a refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "scan_test_support.h"
#include "tests/support/fixture_tree.h"

namespace {

using namespace scan_test;

enum class Second { SamePath, OtherPath, NoPath };

struct RequestCase {
    const char* name;
    Second second;
};

const RequestCase kRequestCases[] = {
    {"second request names the same path", Second::SamePath},
    {"second request names another path", Second::OtherPath},
    {"second request names no path", Second::NoPath},
};

// Each fixture has two leaves below its root, so a full scan's first line
// shows fewer files than its last, while every line of a refresh shows the
// final counts.
void FillWithLeaves(FixtureTree* tree, int leaves) {
    tree->AddFile("top.bin", 50);
    for (int i = 0; i < leaves; ++i) {
        const std::string leaf = "leaf" + std::to_string(i);
        tree->AddFolder(leaf);
        tree->AddFile(leaf + "/f.bin", 10 + i);
    }
}

class ScanRequestTest : public ScanTest {};

TEST_F(ScanRequestTest, RunningScanStopsAndTheLatestPathIsScannedThenRefreshed) {
    for (const RequestCase& c : kRequestCases) {
        SCOPED_TRACE(c.name);
        FixtureTree first, later, other;
        FillWithLeaves(&first, 3);
        FillWithLeaves(&later, 2);  // 3 files, 2 folders
        FillWithLeaves(&other, 3);  // 4 files, 3 folders
        const FixtureTree& scanned = c.second == Second::OtherPath ? other : later;
        const int files = c.second == Second::OtherPath ? 4 : 3;
        const int folders = files - 1;

        RecordingObserver reports;
        CountingListener listener;
        DiskDocument document;
        document.SetScanObserver(&reports);
        // The reports counted below are one per folder, as one listing thread
        // reports them.
        document.SetScanThreads(1);
        auto* view = new RecordingView;
        document.AttachView(std::unique_ptr<DocumentView>(view));
        document.SetScanListener(&listener);

        reports.ArmHold();
        document.StartScan(first.Root().c_str());
        ASSERT_TRUE(reports.WaitUntilHeld());
        // The held scan lowered the cancel; each new thread raises it before
        // it waits for the scan lock, so lowering it again between the two
        // requests shows that both threads are waiting before the held scan
        // goes on.
        ASSERT_FALSE(document.Totals().control.Cancelled());
        document.StartScan(later.Root().c_str());
        ASSERT_TRUE(WaitForCancelRaised(document));
        document.Totals().control.ClearCancel();
        switch (c.second) {
            case Second::SamePath:
                document.StartScan(later.Root().c_str());
                break;
            case Second::OtherPath:
                document.StartScan(other.Root().c_str());
                break;
            case Second::NoPath:  // the tree is held: the request's path is taken
                document.StartScan(static_cast<const TextString*>(nullptr));
                break;
        }
        ASSERT_TRUE(WaitForCancelRaised(document));
        reports.Release();
        ASSERT_TRUE(WaitForScans(document));
        EXPECT_FALSE(reports.HoldTimedOut());

        {
            TreeLock tree = document.TakeTree();
            EXPECT_TRUE(document.IsComplete());
            ASSERT_NE(document.Root(), nullptr);
            EXPECT_EQ(std::string(document.Root()->path.Text()), scanned.Root());
            EXPECT_EQ(document.Totals().totalFiles, files);
            EXPECT_EQ(document.Totals().totalFolders, folders);
        }
        EXPECT_EQ(view->TreeTakenCount(), 3);
        EXPECT_EQ(listener.ends, 3);  // the stopped scan ends too

        // The held progress of the stopped scan, then per scan one progress
        // report per folder and the completion.
        const std::vector<ScanReport> figures = reports.Figures();
        EXPECT_EQ(reports.Paths(),
                  (std::vector<std::string>{first.Root(), scanned.Root(), scanned.Root()}));
        const size_t perScan = static_cast<size_t>(folders) + 2;
        ASSERT_EQ(figures.size(), 1 + 2 * perScan);
        EXPECT_EQ(figures[0].kind, ScanReport::Kind::Progressed);
        for (size_t scan = 0; scan < 2; ++scan) {
            const size_t start = 1 + scan * perScan;
            for (size_t i = start; i + 1 < start + perScan; ++i) {
                SCOPED_TRACE(i);
                ASSERT_EQ(figures[i].kind, ScanReport::Kind::Progressed);
                const ScanProgress& progress = figures[i].progress;
                // A first scan of a folder knows no size to measure against;
                // a refresh has the scan before.
                if (scan == 0) {
                    EXPECT_FALSE(progress.referenceSize > 0.0) << "the first scan is a full one";
                } else {
                    EXPECT_TRUE(progress.referenceSize > 0.0) << "the second scan refreshes";
                }
                if (i == start) {
                    EXPECT_LT(progress.files, files) << "each scan counts from zero";
                    EXPECT_GE(progress.files, 0);
                }
            }
            EXPECT_TRUE(IsCompletion(figures[start + perScan - 1], files, folders));
        }

        const std::vector<bool> states = reports.ScanStates();
        EXPECT_EQ(std::count(states.begin(), states.end(), true), 3);
        EXPECT_EQ(std::count(states.begin(), states.end(), false), 3);
    }
}

}  // namespace
