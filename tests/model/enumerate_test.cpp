// Full enumeration of real folders: figures, paths, positions, progress and
// cancelling.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "model/enumeration.h"
#include "model_test_support.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/recording_status.h"

namespace {

class EnumerateTest : public ModelTest {
protected:
    // 100 and 50 bytes of its own; A holds 300 in all (200 + Inner's 100); B 10.
    void MakeExample() {
        tree.AddFile("one.bin", 100);
        tree.AddFile("two.bin", 50);
        tree.AddFolder("A");
        tree.AddFile("A/a.bin", 200);
        tree.AddFolder("A/Inner");
        tree.AddFile("A/Inner/i.bin", 100);
        tree.AddFolder("B");
        tree.AddFile("B/b.bin", 10);
        root.path.Assign(tree.Root().c_str());
    }

    FixtureTree tree;
    FolderNode root;
    ScanTotals totals;
    RecordingScan status;
};

TEST_F(EnumerateTest, ExampleFolderAfterScanAndSort) {
    MakeExample();
    totals.referenceSize = 460.0;
    totals.control.reports.SetObserver(&status);

    EXPECT_EQ(ScanAndSort(&root, &totals), 460.0);

    EXPECT_EQ(root.Size(), 460.0);
    EXPECT_EQ(root.filesSize, 150.0);
    EXPECT_EQ(root.foldersSize, 310.0);
    EXPECT_EQ(root.fileCount, 2);
    EXPECT_EQ(root.position, 0.0);
    EXPECT_EQ(totals.totalFiles, 5);
    EXPECT_EQ(totals.totalFolders, 3);  // A, Inner and B; never the root

    ASSERT_EQ(root.ChildCount(), 2);  // folders only: files are not nodes yet
    const FolderNode* a = root.ChildAt(0);
    const FolderNode* b = root.ChildAt(1);
    EXPECT_STREQ(a->DisplayName(), "A");
    EXPECT_STREQ(b->DisplayName(), "B");
    EXPECT_EQ(std::string(a->path.Text()), ScanPath(tree.Root(), "A"));
    EXPECT_EQ(a->Kind(), NodeKind::Folder);
    EXPECT_EQ(a->Size(), 300.0);
    EXPECT_EQ(a->fileCount, 1);
    EXPECT_EQ(b->Size(), 10.0);
    EXPECT_EQ(a->position, 0.0);
    EXPECT_EQ(b->position, 300.0);
    ASSERT_EQ(a->ChildCount(), 1);
    EXPECT_EQ(std::string(a->ChildAt(0)->path.Text()), ScanPath(tree.Root(), "A/Inner"));
    EXPECT_EQ(a->ChildAt(0)->Size(), 100.0);
    EXPECT_EQ(b->ChildAt(0), nullptr);
    EXPECT_TRUE(ChildrenTile(root, true));

    // One report per folder, against the reference; the bytes rise with each.
    ASSERT_EQ(status.progress.size(), 4u);
    double last = 0.0;
    for (const ScanProgress& report : status.progress) {
        SCOPED_TRACE(report.bytes);
        EXPECT_GE(report.bytes, last);
        last = report.bytes;
        EXPECT_EQ(report.referenceSize, 460.0);
    }
    // All bytes are in with the root's report.
    EXPECT_EQ(status.progress.back().bytes, 460.0);
    EXPECT_EQ(status.progress.back().files, 5);
    EXPECT_EQ(status.progress.back().folders, 3);
}

TEST_F(EnumerateTest, ScanOrderPositionsFollowTheRunningTotal) {
    MakeExample();
    double runningTotal = 1000.0;

    EXPECT_EQ(Enumerate(root, &runningTotal, &totals), 460.0);

    // Unsorted, children lie in listing order from where the total stood; the
    // folder's own 150 bytes come last, so the total ends at position + 460.
    EXPECT_EQ(runningTotal, 1460.0);
    EXPECT_EQ(root.position, 1000.0);
    ASSERT_EQ(root.ChildCount(), 2);
    EXPECT_EQ(root.ChildAt(0)->position, 1000.0);
    EXPECT_EQ(root.ChildAt(1)->position, 1000.0 + root.ChildAt(0)->Size());
    EXPECT_TRUE(ChildrenTile(root, true));
}

TEST_F(EnumerateTest, EmptyAndMissingFolders) {
    tree.AddFolder("empty");
    const struct {
        std::string path;
    } cases[] = {{tree.Path("empty")}, {tree.Path("missing")}, {tree.Path("missing/deeper")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FolderNode node;
        node.path.Assign(c.path.c_str());
        ScanTotals counts;
        double runningTotal = 42.0;
        EXPECT_EQ(Enumerate(node, &runningTotal, &counts), 0.0);
        EXPECT_EQ(runningTotal, 42.0);
        EXPECT_EQ(node.position, 42.0);
        EXPECT_EQ(node.children, nullptr);
        EXPECT_EQ(node.fileCount, 0);
        EXPECT_EQ(counts.totalFiles, 0);
        EXPECT_EQ(counts.totalFolders, 0);
    }
}

TEST_F(EnumerateTest, CancelledBeforeStartTouchesNothing) {
    MakeExample();
    root.position = 77.0;
    double runningTotal = 5.0;
    totals.control.Cancel();

    EXPECT_EQ(Enumerate(root, &runningTotal, &totals), 0.0);

    EXPECT_EQ(runningTotal, 5.0);
    EXPECT_EQ(root.position, 77.0);
    EXPECT_EQ(root.ChildCount(), 0);
    EXPECT_EQ(totals.totalFiles, 0);
    EXPECT_EQ(totals.totalFolders, 0);
}

TEST_F(EnumerateTest, CancelDuringTheSecondOfThreeSubfolders) {
    for (const char* name : {"c0", "c1", "c2"}) {
        tree.AddFolder(name);
        tree.AddFile(std::string(name) + "/own.bin", 1000);
        tree.AddFolder(std::string(name) + "/s");
        tree.AddFile(std::string(name) + "/s/inner.bin", 7);
    }
    tree.AddFile("root.bin", 5);
    root.path.Assign(tree.Root().c_str());
    // Lines come from s of the first child, that child, then s of the second:
    // the cancel arrives while the second child is being enumerated.
    status.onProgress = [this](size_t index, const ScanProgress&) {
        if (index == 2) totals.control.Cancel();
    };
    totals.control.reports.SetObserver(&status);
    double runningTotal = 0.0;

    EXPECT_EQ(Enumerate(root, &runningTotal, &totals), 0.0);

    EXPECT_EQ(status.progress.size(), 3u);  // nothing reported after the cancel
    ASSERT_EQ(root.ChildCount(), 3);
    const FolderNode* first = root.ChildAt(0);
    const FolderNode* second = root.ChildAt(1);
    const FolderNode* third = root.ChildAt(2);
    EXPECT_EQ(first->Size(), 1007.0);
    EXPECT_EQ(root.foldersSize, 1007.0);  // the second gave back 0
    ASSERT_EQ(second->ChildCount(), 1);
    EXPECT_EQ(second->ChildAt(0)->Size(), 7.0);  // finished before the cancel

    // The third was listed but never entered.
    const std::string thirdPath = third->path.Text();
    EXPECT_TRUE(thirdPath == ScanPath(tree.Root(), "c0") ||
                thirdPath == ScanPath(tree.Root(), "c1") ||
                thirdPath == ScanPath(tree.Root(), "c2"))
        << thirdPath;
    EXPECT_EQ(third->fileCount, 0);
    EXPECT_EQ(third->filesSize, 0.0);
    EXPECT_EQ(third->foldersSize, 0.0);
    EXPECT_EQ(third->position, 0.0);
    EXPECT_EQ(third->children, nullptr);
    EXPECT_EQ(totals.totalFolders, 5);  // the three, and the two s folders entered
}

}  // namespace
