// What a scan tells the user interface: its reports in order, the
// scanning switch, the completion and the view's hand-over of the tree; and
// that the user-interface side skips its work while a scan holds the tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scan_test_support.h"
#include "tests/support/fixture_tree.h"
#include "view/map_commands.h"
#include "view/zoom_view.h"

namespace {

using namespace scan_test;

// The progress lines below are those of a scan on one listing thread, one
// per folder; several threads report at the window's pace instead (see
// parallel_scan_document_test.cpp).
void OneListingThread(DiskDocument* document) { document->SetScanThreads(1); }

// A folder with two subfolders and one file in each of the three.
class ScanReportingTest : public ScanTest {
protected:
    void SetUp() override {
        tree.AddFile("r.bin", 1000);
        tree.AddFolder("X");
        tree.AddFile("X/x.bin", 3000);
        tree.AddFolder("Y");
        tree.AddFile("Y/y.bin", 2000);
        SetStatusSink(&sink);
    }

    void ScanToEnd(DiskDocument* document) {
        document->StartScan(tree.Root().c_str());
        ASSERT_TRUE(WaitForScans(*document));
    }

    // The counts of a scan's reports: one progress report per folder, the
    // root last (its listing counts both subfolders before either is
    // entered), then the completion's.
    static testing::AssertionResult ReportsEachFolderThenTheTotals(RecordingObserver& reports) {
        const std::vector<Counts> progress = reports.ProgressCounts();
        const std::vector<Counts> expected = {{2, 2}, {3, 2}, {3, 2}};
        if (progress != expected) {
            return testing::AssertionFailure() << progress.size() << " progress reports";
        }
        const std::vector<ScanReport> figures = reports.Figures();
        if (figures.size() != 4u || !IsCompletion(figures.back(), 3, 2)) {
            return testing::AssertionFailure() << "no completion of files 3 and folders 2 last";
        }
        return testing::AssertionSuccess();
    }

    // The scan thread's account of a completed scan of the whole tree.
    static testing::AssertionResult SummarisesTheWholeTree(RecordingObserver& reports) {
        const std::vector<ScanSummary> summaries = reports.Summaries();
        if (summaries.size() != 1u) {
            return testing::AssertionFailure() << summaries.size() << " summaries";
        }
        const ScanSummary& summary = summaries[0];
        if (!summary.complete || summary.files != 3 || summary.folders != 2 ||
            summary.bytes != 6000.0 || summary.linksNotEntered != 0 || summary.seconds < 0.0) {
            return testing::AssertionFailure()
                   << "complete " << summary.complete << ", " << summary.files << " files, "
                   << summary.folders << " folders, " << summary.bytes << " bytes, "
                   << summary.linksNotEntered << " links";
        }
        return testing::AssertionSuccess();
    }

    FixtureTree tree;
    RecordingSink sink;
    RecordingObserver reports;
};

TEST_F(ScanReportingTest, FullScanAndRefreshReportEachFolderThenTheTotals) {
    CountingListener listener;
    DiskDocument document;
    document.SetScanObserver(&reports);
    OneListingThread(&document);
    document.SetScanListener(&listener);

    // The path scanned comes first.
    ScanToEnd(&document);
    EXPECT_TRUE(ReportsEachFolderThenTheTotals(reports));
    using Kind = ScanReport::Kind;
    EXPECT_EQ(reports.Kinds(), (std::vector<Kind>{Kind::Started, Kind::Progressed, Kind::Progressed,
                                                  Kind::Progressed, Kind::Ended}));
    EXPECT_EQ(reports.Paths(), std::vector<std::string>{tree.Root()});
    EXPECT_EQ(reports.ScanStates(), (std::vector<bool>{true, false}));
    EXPECT_EQ(listener.ends, 1);
    // For the log: a new tree on the one thread, then all it found.
    EXPECT_EQ(reports.Plans(), (std::vector<RecordingObserver::Plan>{{false, 1}}));
    EXPECT_TRUE(SummarisesTheWholeTree(reports));

    // A refresh counts from zero as the scan did, the root's listing first.
    reports.Clear();
    ScanToEnd(&document);
    EXPECT_TRUE(ReportsEachFolderThenTheTotals(reports));
    EXPECT_EQ(reports.Paths(), std::vector<std::string>{tree.Root()});
    EXPECT_EQ(reports.ScanStates(), (std::vector<bool>{true, false}));
    EXPECT_EQ(listener.ends, 2);
    EXPECT_EQ(reports.Plans(), (std::vector<RecordingObserver::Plan>{{true, 1}}));
    EXPECT_TRUE(SummarisesTheWholeTree(reports));
}

TEST_F(ScanReportingTest, CancelledScanEndsWithTheCancel) {
    CountingListener listener;
    DiskDocument document;
    document.SetScanObserver(&reports);
    OneListingThread(&document);
    auto* view = new RecordingView;
    document.AttachView(std::unique_ptr<DocumentView>(view));
    document.SetScanListener(&listener);

    reports.ArmHold();
    document.StartScan(tree.Root().c_str());
    ASSERT_TRUE(reports.WaitUntilHeld());
    document.CancelScan();
    reports.Release();
    ASSERT_TRUE(WaitForScans(document));

    const std::vector<ScanReport> figures = reports.Figures();
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(reports.ProgressCounts(), (std::vector<Counts>{{2, 2}}));
    EXPECT_TRUE(IsCancel(figures[1]));
    EXPECT_EQ(reports.ScanStates(), (std::vector<bool>{true, false}));
    EXPECT_EQ(listener.ends, 1);  // told of the end, which fits nothing
    // The scan thread still accounts for what it did before it stopped.
    const std::vector<ScanSummary> summaries = reports.Summaries();
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_FALSE(summaries[0].complete);
    EXPECT_GE(summaries[0].seconds, 0.0);

    // The end of a cancelled scan fits what it left, as a completed scan's
    // end does (a resize meanwhile was only placed); a second message does nothing.
    document.OnScanCompleted();
    document.OnScanCompleted();
    EXPECT_EQ(view->Fits(), (std::vector<FolderNode*>{document.Root()}));
    EXPECT_EQ(view->RedrawCount(), 0);
    TreeLock held = document.TakeTree();
    EXPECT_FALSE(document.IsComplete());
}

// The cancel comes while the scan thread's progress report is on its way to
// the observer: the cancel must not wait for it, and must still be the last report.
TEST_F(ScanReportingTest, CancelStaysLastWhenAProgressReportIsOnItsWay) {
    CountingListener listener;
    DiskDocument document;
    document.SetScanObserver(&reports);
    OneListingThread(&document);
    document.SetScanListener(&listener);

    reports.ArmHold(RecordingObserver::HoldAt::BeforeRecording);
    document.StartScan(tree.Root().c_str());
    ASSERT_TRUE(reports.WaitUntilHeld());
    document.CancelScan();
    reports.Release();
    ASSERT_TRUE(WaitForScans(document));
    EXPECT_FALSE(reports.HoldTimedOut());

    const std::vector<ScanReport> figures = reports.Figures();
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(reports.ProgressCounts(), (std::vector<Counts>{{2, 2}}));
    EXPECT_TRUE(IsCancel(figures[1]));
    EXPECT_EQ(reports.ScanStates(), (std::vector<bool>{true, false}));

    // The next scan reports its progress again, and its own completion.
    reports.Clear();
    ScanToEnd(&document);
    EXPECT_TRUE(ReportsEachFolderThenTheTotals(reports));
}

TEST_F(ScanReportingTest, CompletionFitsTheRootAndEachScanTakesTheTreeOnce) {
    CountingListener listener;
    DiskDocument document;
    document.SetScanObserver(&reports);
    auto* view = new RecordingView;
    document.AttachView(std::unique_ptr<DocumentView>(view));
    document.SetScanListener(&listener);

    for (int scan = 1; scan <= 2; ++scan) {  // a full scan, then a refresh
        SCOPED_TRACE(scan);
        ScanToEnd(&document);
        EXPECT_EQ(listener.ends, scan);
        EXPECT_EQ(view->TreeTakenCount(), scan);
        EXPECT_EQ(view->Fits().size(), static_cast<size_t>(scan - 1));  // nothing fits by itself

        document.OnScanCompleted();
        const std::vector<FolderNode*> fits = view->Fits();
        ASSERT_EQ(fits.size(), static_cast<size_t>(scan));
        TreeLock held = document.TakeTree();
        EXPECT_EQ(fits.back(), document.Root());
    }
}

TEST_F(ScanReportingTest, TakingTheTreeDropsSelectionAndHover) {
    DiskDocument document;
    document.SetScanObserver(&reports);
    WalkingSurface surface(&document);
    ZoomView* view = AttachWalkingView(&document, &surface);
    ScanToEnd(&document);
    document.OnScanCompleted();  // 6,000 bytes over 600 rows: X holds rows 0 to 300

    const int32_t x = view->ColumnOf(1) + 10;
    NodeKind kind = NodeKind::File;
    ASSERT_TRUE(SelectAt(*view, x, 100, &kind));
    EXPECT_EQ(kind, NodeKind::Folder);
    OnHover(*view, x, 100);
    {
        TreeLock held = document.TakeTree();
        ASSERT_NE(view->Selected(), nullptr);
        EXPECT_STREQ(view->HoverText().Text(), "X");
        EXPECT_EQ(view->LabelX(), x);
    }

    ScanToEnd(&document);
    TreeLock held = document.TakeTree();
    EXPECT_EQ(view->Selected(), nullptr);
    EXPECT_EQ(view->HoverText().Length(), 0u);
    EXPECT_EQ(view->LabelX(), ZoomView::kNoLabel);
    EXPECT_EQ(view->LabelY(), ZoomView::kNoLabel);
}

// Every user-interface operation only tries to take the tree: with a scan
// holding it, each returns at once having done nothing. One that waited would
// hang here until the held scan's safety net released it, and then fail.
TEST_F(ScanReportingTest, UserInterfaceSkipsItsWorkWhileAScanHoldsTheTree) {
    CountingListener listener;
    DiskDocument document;
    document.SetScanObserver(&reports);
    document.SetScanListener(&listener);
    WalkingSurface surface(&document);
    ZoomView* view = AttachWalkingView(&document, &surface);
    ScanToEnd(&document);
    document.OnScanCompleted();
    FolderNode* root;
    {
        TreeLock held = document.TakeTree();
        root = document.Root();
    }

    reports.ArmHold();
    document.StartScan(tree.Root().c_str());
    ASSERT_TRUE(reports.WaitUntilHeld());
    sink.Clear();
    const int repaints = surface.repaints;
    const int labelRepaints = surface.labelRepaints;
    const int scrollBars = surface.scrollBars;
    const int moves = surface.moves;
    const int32_t x = view->ColumnOf(1) + 10;

    OnHover(*view, x, 100);
    OnLeftClick(*view, x, 100);
    NodeKind kind = NodeKind::Folder;
    EXPECT_FALSE(SelectAt(*view, x, 100, &kind));
    EXPECT_EQ(view->Selected(), nullptr);
    // No selection survives a scan's start; a stale one must not be used either.
    view->Select(root);
    ShowFilesCommand(*view);
    CollapseFilesCommand(*view);
    FitSelected(*view);
    document.OnScanCompleted();
    document.Resize(900, 700);  // placed now, repainted by the scan's completion
    document.StartScan(static_cast<const TextString*>(nullptr));
    ASSERT_TRUE(WaitForCancelRaised(document));  // the new thread stops the held scan

    EXPECT_EQ(surface.repaints, repaints);
    EXPECT_EQ(surface.labelRepaints, labelRepaints);
    EXPECT_EQ(surface.scrollBars, scrollBars);
    EXPECT_EQ(surface.moves, moves + 1);
    EXPECT_EQ(view->Height(), 700 - ZoomView::kHeightMargin);
    EXPECT_EQ(view->HoverText().Length(), 0u);
    EXPECT_TRUE(sink.Texts().empty());  // the hover wrote no status text

    reports.Release();
    ASSERT_TRUE(WaitForScans(document));
    EXPECT_FALSE(reports.HoldTimedOut());
    // The held refresh was stopped; the request without a path scanned the
    // same folder again, fully since the tree was left incomplete.
    EXPECT_EQ(listener.ends, 3);  // the first scan, the stopped one and the last
    {
        TreeLock held = document.TakeTree();
        EXPECT_TRUE(document.IsComplete());
        EXPECT_EQ(std::string(document.Root()->path.Text()), tree.Root());
        EXPECT_EQ(view->Selected(), nullptr);
    }
    document.OnScanCompleted();
    EXPECT_EQ(surface.repaints, repaints + 1);
}

// Showing a folder's files and collapsing them again leaves it an emptied
// children block; the next refreshes trim that block away and sort what is
// left, which must cope with a block of no items.
TEST_F(ScanReportingTest, RefreshAfterFilesWereShownAndCollapsed) {
    DiskDocument document;
    document.SetScanObserver(&reports);
    WalkingSurface surface(&document);
    ZoomView* view = AttachWalkingView(&document, &surface);
    ScanToEnd(&document);
    document.OnScanCompleted();

    NodeKind kind = NodeKind::File;
    ASSERT_TRUE(SelectAt(*view, view->ColumnOf(1) + 10, 100, &kind));  // X, files only
    ShowFilesCommand(*view);
    CollapseFilesCommand(*view);
    for (int refresh = 0; refresh < 2; ++refresh) ScanToEnd(&document);

    TreeLock held = document.TakeTree();
    EXPECT_TRUE(document.IsComplete());
    EXPECT_TRUE(SubtreeTiles(*document.Root()));
    EXPECT_EQ(document.Root()->Size(), 6000.0);
}

}  // namespace
