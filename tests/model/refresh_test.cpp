// Refreshing a scanned tree, and showing and hiding a folder's own files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/enumeration.h"
#include "model/folder_files.h"
#include "model_test_support.h"
#include "platform/folder_search.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/recording_status.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

class RefreshTest : public ModelTest {
protected:
    void SetUp() override {
        tree.AddFile("a.txt", 100);
        tree.AddFolder("Keep");
        tree.AddFile("Keep/k.bin", 10);
        tree.AddFolder("Keep/Inner");
        tree.AddFile("Keep/Inner/i.bin", 5);
        tree.AddFolder("Gone");
        tree.AddFile("Gone/g.bin", 20);
        root.path.Assign(tree.Root().c_str());
        ScanAndSort(&root, &totals);
    }

    // Children tile their parent's span in some order (a refresh lays them
    // out without sorting).
    static testing::AssertionResult TilesInAnyOrder(const FolderNode& node) {
        std::vector<std::pair<double, double>> spans;
        for (int32_t i = 0; FolderNode* child = node.ChildAt(i); ++i) {
            spans.emplace_back(child->position, child->Size());
        }
        std::sort(spans.begin(), spans.end());
        double at = node.position;
        for (const auto& span : spans) {
            if (span.first != at) {
                return testing::AssertionFailure()
                       << node.path.Text() << ": a child at " << span.first << ", expected " << at;
            }
            at += span.second;
        }
        if (at != node.position + node.foldersSize) {
            return testing::AssertionFailure() << node.path.Text() << ": children end at " << at;
        }
        return testing::AssertionSuccess();
    }

    FixtureTree tree;
    FolderNode root;
    ScanTotals totals;
};

TEST_F(RefreshTest, KeepsKnownFoldersAddsNewOnesAndDropsVanishedOnes) {
    ASSERT_EQ(root.Size(), 135.0);
    ASSERT_EQ(totals.totalFiles, 4);
    ASSERT_EQ(totals.totalFolders, 3);
    ShowFiles(root);
    ASSERT_EQ(root.ChildCount(), 3);  // Gone, Keep, a.txt

    tree.Remove("Gone");
    tree.AddFile("Keep/k2.bin", 2);  // a kept folder changes
    tree.AddFolder("New");
    tree.AddFile("New/n.bin", 30);
    tree.AddFolder("New/Deep");
    tree.AddFile("New/Deep/d.bin", 40);
    tree.AddFile("b.txt", 1);

    double runningTotal = 0.0;
    RefreshAsAScan(&root, &runningTotal, 500.0, &totals);

    EXPECT_EQ(root.Size(), 101.0 + 17.0 + 70.0);
    EXPECT_EQ(root.filesSize, 101.0);
    EXPECT_EQ(runningTotal, root.Size());  // every byte passes the total once
    EXPECT_EQ(root.position, 500.0);
    EXPECT_FALSE(root.filesShown);
    ASSERT_EQ(root.ChildCount(), 2);  // no file nodes, no Gone
    EXPECT_EQ(ChildNamed(root, "Gone"), nullptr);
    EXPECT_EQ(ChildNamed(root, "a.txt"), nullptr);

    // The known node stays, its file count the one its new listing found.
    const FolderNode* keep = ChildNamed(root, "Keep");
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->fileCount, 2);
    EXPECT_EQ(keep->filesSize, 12.0);
    EXPECT_EQ(keep->Size(), 17.0);
    ASSERT_EQ(keep->ChildCount(), 1);
    EXPECT_EQ(keep->ChildAt(0)->Size(), 5.0);

    const FolderNode* added = ChildNamed(root, "New");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(std::string(added->path.Text()), ScanPath(tree.Root(), "New"));
    EXPECT_EQ(added->fileCount, 1);
    EXPECT_EQ(added->Size(), 70.0);
    ASSERT_EQ(added->ChildCount(), 1);
    EXPECT_EQ(std::string(added->ChildAt(0)->path.Text()), ScanPath(tree.Root(), "New/Deep"));
    EXPECT_EQ(added->ChildAt(0)->Size(), 40.0);

    // The totals are what the refresh listed: a.txt, b.txt, Keep's two
    // files, Inner's and New's two; Keep, Inner, New and Deep.
    EXPECT_EQ(totals.totalFiles, 7);
    EXPECT_EQ(totals.totalFolders, 4);

    EXPECT_TRUE(TilesInAnyOrder(root));
    EXPECT_TRUE(TilesInAnyOrder(*keep));
    EXPECT_TRUE(TilesInAnyOrder(*added));

    // The files can be shown again, and a sort restores the usual layout.
    ShowFiles(root);
    EXPECT_TRUE(root.filesShown);
    ASSERT_EQ(root.ChildCount(), 4);
    EXPECT_STREQ(root.ChildAt(2)->DisplayName(), "a.txt");
    EXPECT_STREQ(root.ChildAt(3)->DisplayName(), "b.txt");
    root.Walk(SortChildren, WalkOrder::ParentsFirst);
    EXPECT_TRUE(ChildrenTile(root, true));
}

TEST_F(RefreshTest, UnchangedTreeKeepsItsFiguresAndShownFilesGo) {
    FolderNode* keep = ChildNamed(root, "Keep");
    ASSERT_NE(keep, nullptr);
    ShowFiles(*keep);
    ASSERT_EQ(keep->ChildCount(), 2);
    const int32_t filesBefore = totals.totalFiles;
    const int32_t foldersBefore = totals.totalFolders;

    double runningTotal = 0.0;
    RefreshAsAScan(&root, &runningTotal, 0.0, &totals);

    EXPECT_EQ(root.Size(), 135.0);
    EXPECT_EQ(runningTotal, 135.0);
    EXPECT_EQ(totals.totalFiles, filesBefore);
    EXPECT_EQ(totals.totalFolders, foldersBefore);
    keep = ChildNamed(root, "Keep");
    ASSERT_NE(keep, nullptr);
    EXPECT_FALSE(keep->filesShown);
    EXPECT_EQ(keep->ChildCount(), 1);  // the file node went, Inner stayed
    EXPECT_EQ(keep->Size(), 15.0);
    EXPECT_TRUE(TilesInAnyOrder(root));
}

TEST_F(RefreshTest, CancelledRefreshChangesNothing) {
    tree.Remove("Gone");
    totals.control.Cancel();
    double runningTotal = 0.0;
    RefreshAsAScan(&root, &runningTotal, 99.0, &totals);
    EXPECT_EQ(root.Size(), 135.0);
    EXPECT_EQ(root.ChildCount(), 2);
    EXPECT_EQ(root.position, 0.0);
    EXPECT_EQ(runningTotal, 0.0);
}

TEST_F(RefreshTest, RepeatedRefreshesFollowEachChange) {
    // Sizes that sort the folders against their listing order.
    const char* const names[] = {"m1", "m2", "m3", "m4", "m5", "m6"};
    for (int i = 0; i < 6; ++i) {
        tree.AddFolder(names[i]);
        tree.AddFile(std::string(names[i]) + "/x.bin", 1000 * ((i * 5) % 6 + 1));
    }
    double runningTotal = 0.0;
    RefreshAsAScan(&root, &runningTotal, 0.0, &totals);
    root.Walk(SortChildren, WalkOrder::ParentsFirst);
    ASSERT_EQ(root.ChildCount(), 8);
    const int32_t filesAfterFirst = totals.totalFiles;
    const int32_t foldersAfterFirst = totals.totalFolders;
    const double sizeAfterFirst = root.Size();

    // Nothing changed: every folder is found again, none twice.
    RefreshAsAScan(&root, &runningTotal, 0.0, &totals);
    EXPECT_EQ(root.ChildCount(), 8);
    EXPECT_EQ(root.Size(), sizeAfterFirst);
    EXPECT_EQ(totals.totalFolders, foldersAfterFirst);
    for (const char* name : names) {
        const FolderNode* child = ChildNamed(root, name);
        ASSERT_NE(child, nullptr) << name;
        EXPECT_EQ(child->fileCount, 1) << name;
    }

    // A folder that was found by the last refresh can still vanish.
    tree.Remove("Keep/Inner");
    tree.Remove("m3");
    RefreshAsAScan(&root, &runningTotal, 0.0, &totals);
    EXPECT_EQ(root.ChildCount(), 7);
    EXPECT_EQ(ChildNamed(root, "m3"), nullptr);
    ASSERT_NE(ChildNamed(root, "Keep"), nullptr);
    EXPECT_EQ(ChildNamed(root, "Keep")->ChildCount(), 0);
    EXPECT_EQ(root.Size(), sizeAfterFirst - 5 - 1000 * ((2 * 5) % 6 + 1));

    // And come back as a new folder.
    tree.AddFolder("Keep/Inner");
    tree.AddFile("Keep/Inner/again.bin", 9);
    RefreshAsAScan(&root, &runningTotal, 0.0, &totals);
    ASSERT_EQ(ChildNamed(root, "Keep")->ChildCount(), 1);
    EXPECT_EQ(ChildNamed(root, "Keep")->Size(), 19.0);
    // i.bin and m3's file went, again.bin came.
    EXPECT_EQ(totals.totalFiles, filesAfterFirst - 1);
    EXPECT_TRUE(TilesInAnyOrder(root));
}

// A refresh, then the recount, gives the figures of a fresh scan of the same
// disk: folders that went are not counted any more, and a folder that comes
// back is counted once, however many refreshes go by.
TEST_F(RefreshTest, RefreshedTotalsEqualAFreshScan) {
    const std::vector<std::function<void()>> changes = {
        [&] { tree.Remove("Gone"); },
        [&] {
            tree.AddFolder("Gone");
            tree.AddFile("Gone/back.bin", 7);
            tree.AddFolder("Gone/sub");
        },
        [&] {
            tree.AddFile("Keep/more.bin", 3);
            tree.Remove("a.txt");
        },
        [&] {
            tree.Remove("Keep/Inner");
            tree.AddFolder("New");
            tree.AddFolder("New/Deep");
            tree.AddFile("New/Deep/d.bin", 40);
        },
        [&] { tree.Remove("Gone"); },
        [&] {},  // nothing changed at all
    };
    for (size_t round = 0; round < changes.size(); ++round) {
        SCOPED_TRACE(round);
        changes[round]();
        double runningTotal = 0.0;
        RefreshAsAScan(&root, &runningTotal, 0.0, &totals);
        RecountTotals(root, &totals);
        root.Walk(SortChildren, WalkOrder::ParentsFirst);

        FolderNode fresh;
        fresh.path.Assign(tree.Root().c_str());
        ScanTotals freshTotals;
        ScanAndSort(&fresh, &freshTotals);
        EXPECT_EQ(root.Size(), fresh.Size());
        EXPECT_EQ(totals.totalFiles, freshTotals.totalFiles);
        EXPECT_EQ(totals.totalFolders, freshTotals.totalFolders);
        EXPECT_TRUE(ChildrenTile(root, true));
    }
}

// A refresh counts what it lists as a scan does: started from zero, its
// progress counts up from the first folder, and it ends with the counts of a
// fresh scan of the changed disk before any recount.
TEST_F(RefreshTest, CountsFromZeroAsAScanDoes) {
    tree.Remove("Gone");
    tree.AddFolder("New");
    tree.AddFolder("New/Deep");
    tree.AddFile("New/Deep/d.bin", 40);
    RecordingScan status;
    totals.control.reports.SetObserver(&status);
    totals.totalFiles = 0;
    totals.totalFolders = 0;
    double runningTotal = 0.0;
    RefreshAsAScan(&root, &runningTotal, 0.0, &totals);

    FolderNode fresh;
    fresh.path.Assign(tree.Root().c_str());
    ScanTotals freshTotals;
    ScanAndSort(&fresh, &freshTotals);
    EXPECT_EQ(totals.totalFiles, freshTotals.totalFiles);
    EXPECT_EQ(totals.totalFolders, freshTotals.totalFolders);
    ASSERT_GE(status.progress.size(), 2u);
    const int files = status.progress.front().files;
    EXPECT_GE(files, 0);
    EXPECT_LT(files, freshTotals.totalFiles);
}

class ShowFilesTest : public ModelTest {
protected:
    FixtureTree tree;
    FolderNode root;
    ScanTotals totals;
};

TEST_F(ShowFilesTest, FilesFollowTheFoldersLargestFirst) {
    tree.AddFile("small.txt", 3);
    tree.AddFile("large.bin", 3000);
    tree.AddFile(".profile", 7);  // counted, never shown
    tree.AddFile("empty", 0);
    tree.AddFolder("Big");
    tree.AddFile("Big/x", 5000);
    tree.AddFolder("Small");
    tree.AddFile("Small/y", 1);
    root.path.Assign(tree.Root().c_str());
    ScanAndSort(&root, &totals, 10.0);
    ASSERT_EQ(root.fileCount, 4);
    ASSERT_EQ(root.filesSize, 3010.0);

    ShowFiles(root);

    EXPECT_TRUE(root.filesShown);
    const struct {
        const char* name;
        NodeKind kind;
        double size;
    } expected[] = {{"Big", NodeKind::Folder, 5000},
                    {"Small", NodeKind::Folder, 1},
                    {"large.bin", NodeKind::File, 3000},
                    {"small.txt", NodeKind::File, 3},
                    {"empty", NodeKind::File, 0}};
    ASSERT_EQ(root.ChildCount(), 5);
    double at = 10.0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(expected[i].name);
        const FolderNode* child = root.ChildAt(i);
        EXPECT_STREQ(child->DisplayName(), expected[i].name);
        EXPECT_EQ(child->Kind(), expected[i].kind);
        EXPECT_EQ(child->Size(), expected[i].size);
        EXPECT_EQ(child->position, at);
        at += child->Size();
    }
    EXPECT_EQ(std::string(root.ChildAt(2)->path.Text()), ScanPath(tree.Root(), "large.bin"));
    // Nothing else changed.
    EXPECT_EQ(root.filesSize, 3010.0);
    EXPECT_EQ(root.foldersSize, 5001.0);
    EXPECT_EQ(root.fileCount, 4);

    // A second call adds nothing, even when files have appeared since.
    tree.AddFile("later.txt", 9);
    ShowFiles(root);
    EXPECT_EQ(root.ChildCount(), 5);

    // Collapsing takes the files away and leaves the folders as they were.
    CollapseFiles(root);
    EXPECT_FALSE(root.filesShown);
    ASSERT_EQ(root.ChildCount(), 2);
    EXPECT_STREQ(root.ChildAt(0)->DisplayName(), "Big");
    EXPECT_EQ(root.ChildAt(0)->position, 10.0);
    EXPECT_STREQ(root.ChildAt(1)->DisplayName(), "Small");
    EXPECT_EQ(root.ChildAt(1)->position, 5010.0);
    EXPECT_EQ(root.ChildAt(0)->ChildCount(), 0);

    // Nothing to collapse a second time.
    CollapseFiles(root);
    EXPECT_EQ(root.ChildCount(), 2);
    EXPECT_FALSE(root.filesShown);
}

// Files that changed since the scan never reach past the folder's span: what
// no longer fits the bytes the scan found is left out.
TEST_F(ShowFilesTest, FilesChangedSinceTheScanStayWithinTheSpan) {
    tree.AddFolder("Sub");
    tree.AddFile("Sub/s.bin", 50);
    tree.AddFile("grows.bin", 100);
    tree.AddFile("stays.bin", 30);
    tree.AddFile("shrinks.bin", 20);
    root.path.Assign(tree.Root().c_str());
    ScanAndSort(&root, &totals);
    ASSERT_EQ(root.filesSize, 150.0);

    const struct {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> shown;
    } cases[] = {
        {"a file grew", [&] { tree.AddFile("grows.bin", 125); }, {"grows.bin", "shrinks.bin"}},
        {"a new file",
         [&] { tree.AddFile("new.bin", 1); },
         {"grows.bin", "stays.bin", "shrinks.bin"}},
        {"a file shrank",
         [&] { tree.AddFile("shrinks.bin", 5); },
         {"grows.bin", "stays.bin", "shrinks.bin"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tree.AddFile("grows.bin", 100);
        tree.AddFile("shrinks.bin", 20);
        RemoveTree(tree.Path("new.bin"));
        c.change();
        ShowFiles(root);
        std::vector<std::string> shown;
        double end = root.position + root.foldersSize;
        for (int32_t i = 0; FolderNode* child = root.ChildAt(i); ++i) {
            if (child->Kind() != NodeKind::File) continue;
            shown.push_back(child->DisplayName());
            EXPECT_EQ(child->position, end);
            end += child->Size();
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(end, root.position + root.Size());
        EXPECT_TRUE(ChildrenTile(root, true));
        CollapseFiles(root);
    }
}

TEST_F(ShowFilesTest, FoldersOfEqualSizeKeepTheirPlaces) {
    // An unstable sort of all children would shuffle these (and leave their
    // subtrees laid out where they were); a few are enough to upset the
    // system's qsort under Wine.
    for (int i = 0; i < 4; ++i) {
        const std::string name = "eq" + std::to_string(i);
        tree.AddFolder(name);
        tree.AddFolder(name + "/inner");
        tree.AddFile(name + "/inner/x", 64);
    }
    tree.AddFile("a", 1);
    tree.AddFile("b", 1);
    root.path.Assign(tree.Root().c_str());
    ScanAndSort(&root, &totals);
    std::vector<std::string> before;
    for (int32_t i = 0; i < root.ChildCount(); ++i) before.push_back(root.ChildAt(i)->path.Text());

    ShowFiles(root);

    ASSERT_EQ(root.ChildCount(), 6);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(before[i], root.ChildAt(i)->path.Text()) << "at " << i;
    }
    EXPECT_TRUE(ChildrenTile(root, true));
}

TEST_F(ShowFilesTest, NothingWhenTheScanFoundNoFiles) {
    tree.AddFolder("Sub");
    tree.AddFile("Sub/only.bin", 4);
    root.path.Assign(tree.Root().c_str());
    ScanAndSort(&root, &totals);

    tree.AddFile("appeared.txt", 8);  // after the scan: the scan's count rules
    ShowFiles(root);
    EXPECT_FALSE(root.filesShown);
    EXPECT_EQ(root.ChildCount(), 1);

    // A folder that had files shows them from its own position.
    FolderNode* sub = root.ChildAt(0);
    ShowFiles(*sub);
    EXPECT_TRUE(sub->filesShown);
    ASSERT_EQ(sub->ChildCount(), 1);
    EXPECT_EQ(sub->ChildAt(0)->Kind(), NodeKind::File);
    EXPECT_EQ(sub->ChildAt(0)->position, sub->position);
    EXPECT_EQ(sub->ChildAt(0)->Size(), 4.0);
}

TEST_F(ShowFilesTest, FolderWithOnlyDotFilesShowsNone) {
    tree.AddFile(".hidden", 6);
    root.path.Assign(tree.Root().c_str());
    ScanAndSort(&root, &totals);
    ASSERT_EQ(root.fileCount, 1);

    ShowFiles(root);
    EXPECT_EQ(root.ChildCount(), 0);
    EXPECT_EQ(root.Size(), 6.0);
}

TEST_F(ShowFilesTest, LargeFileSizeIsExact) {
    tree.AddFolder("f");
    tree.AddFile("f/huge.bin", (uint64_t{5} << 30) + 7);
    root.path.Assign(tree.Root().c_str());
    ScanAndSort(&root, &totals);
    FolderNode* f = root.ChildAt(0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->filesSize, 5368709127.0);
    ShowFiles(*f);
    ASSERT_EQ(f->ChildCount(), 1);
    EXPECT_EQ(f->ChildAt(0)->filesSize, 5368709127.0);
}

#ifndef _WIN32
// Each "Show files" is a listing of its own: one shown before on the same
// thread leaves no descent that the next folder is taken to lie in. Here the
// next folder is a scan's root reached through a link, which only a listing
// that starts a descent follows.
TEST_F(ShowFilesTest, EachShowFilesStartsADescentOfItsOwn) {
    tree.AddFolder("target");
    tree.AddFile("target/t.bin", 40);
    tree.AddFile("top.bin", 2);
    ASSERT_EQ(symlink(tree.Path("target").c_str(), tree.Path("link").c_str()), 0);
    FolderNode linked;
    linked.path.Assign(tree.Path("link").c_str());
    StartNewDescent();  // as each scan does
    ScanAndSort(&linked, &totals);
    ASSERT_EQ(linked.filesSize, 40.0);
    root.path.Assign(tree.Root().c_str());
    StartNewDescent();
    ScanAndSort(&root, &totals);

    ShowFiles(root);  // leaves this thread's descent in the root
    ShowFiles(linked);

    ASSERT_EQ(linked.ChildCount(), 1);
    EXPECT_EQ(linked.ChildAt(0)->Kind(), NodeKind::File);
    EXPECT_EQ(linked.ChildAt(0)->Size(), 40.0);
}
#endif

}  // namespace
