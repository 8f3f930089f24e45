// One folder's files changed on disk and applied to the scanned tree in
// place: every figure must equal a new scan's. Also the two kept summaries
// taking files back: the largest files stay the head of a new scan's list,
// and a type that loses its last file goes.
#include "model/folder_change.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "foundation/path_ops.h"
#include "model/folder_files.h"
#include "model_test_support.h"
#include "tests/support/fixture_tree.h"

namespace {

// A snapshot of one node's figures; equality is exact on every double, position included, so two
// trees compare equal only when each node's sums and layout agree bit for bit.
struct NodeFigures {
    std::string path;
    int32_t fileCount;
    double filesSize;
    double foldersSize;
    double position;
    bool operator==(const NodeFigures& o) const {
        return path == o.path && fileCount == o.fileCount && filesSize == o.filesSize &&
               foldersSize == o.foldersSize && position == o.position;
    }
};

// Walks the tree depth first, each node before its children and the children in ChildAt order, so
// comparing two results also checks child order; ChildAt returning null past the last child ends
// each loop.
std::vector<NodeFigures> FiguresOf(FolderNode* node) {
    std::vector<NodeFigures> all;
    std::function<void(FolderNode*)> visit = [&](FolderNode* n) {
        all.push_back({n->path.Text(), n->fileCount, n->filesSize, n->foldersSize, n->position});
        for (int32_t i = 0; FolderNode* child = n->ChildAt(i); ++i) visit(child);
    };
    visit(node);
    return all;
}

// Bytes and path of each kept large file in Sorted order, so comparing two results checks ranking
// and tie order as well as content.
std::vector<std::pair<uint64_t, std::string>> LargestOf(const ScanTotals& totals) {
    std::vector<std::pair<uint64_t, std::string>> files;
    for (const LargeFile& file : totals.files.largest.Sorted()) {
        files.push_back({file.bytes, file.path.Text()});
    }
    return files;
}

// Only the kept part of the type summary is taken, as extension with its file count and byte
// total, in the summary's order.
std::vector<std::pair<std::string, std::pair<int64_t, uint64_t>>> TypesOf(
    const ScanTotals& totals) {
    std::vector<std::pair<std::string, std::pair<int64_t, uint64_t>>> types;
    for (const TypeTotal& type : totals.files.types.Summary().kept) {
        types.push_back({type.extension, {type.files, type.bytes}});
    }
    return types;
}

// One named edit of the files on disk; `what` labels the failure trace.
struct Change {
    const char* what;
    std::function<void(FixtureTree&)> apply;
};

class FolderChangeTest : public ModelTest {};

TEST_F(FolderChangeTest, ChangedFolderEqualsANewScan) {
    // Every change touches only a/b, so only that folder's listing differs; notes.TXT is the
    // tree's only file of its type, rename is a remove plus an add because the update sees only
    // two listings, and the last change leaves a/b with no files.
    const Change changes[] = {
        {"delete the largest file", [](FixtureTree& t) { t.Remove("a/b/big.iso"); }},
        {"delete a type's only file", [](FixtureTree& t) { t.Remove("a/b/notes.TXT"); }},
        {"grow a file past its siblings",
         [](FixtureTree& t) { t.AddFile("a/b/small.log", 900000); }},
        {"add a file", [](FixtureTree& t) { t.AddFile("a/b/new.dat", 4000); }},
        {"rename",
         [](FixtureTree& t) {
             t.Remove("a/b/small.log");
             t.AddFile("a/b/renamed", 10);
         }},
        {"empty the folder",
         [](FixtureTree& t) {
             t.Remove("a/b/big.iso");
             t.Remove("a/b/notes.TXT");
             t.Remove("a/b/small.log");
         }},
    };
    // Each change gets its own freshly built tree, so the edits never pile up.
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        FixtureTree tree;
        for (const char* made : {"a", "a/b", "c"}) tree.AddFolder(made);
        tree.AddFile("top.iso", 300000);
        tree.AddFile("a/one.log", 5000);
        tree.AddFile("a/b/big.iso", 500000);
        tree.AddFile("a/b/notes.TXT", 700);
        tree.AddFile("a/b/small.log", 10);
        tree.AddFile("c/other.bin", 200000);
        const TextString folder(ScanPath(tree.Root(), "a\\b").c_str());

        FolderNode scanned;
        scanned.path.Assign(tree.Root().c_str());
        ScanTotals totals;
        ScanAndSort(&scanned, &totals);
        ASSERT_NE(FindFolder(&scanned, folder), nullptr);
        // Files are shown before the change, so a/b holds file children that the update must add,
        // drop or resize; the fresh scan shows them too so both trees have the same nodes.
        ShowFiles(*FindFolder(&scanned, folder));
        const std::vector<ListedFile> before = ListOwnFiles(folder);

        change.apply(tree);
        // The update gets the folder's own files before and after the change and the totals to
        // adjust; the true result says the folder was found in the tree.
        ASSERT_TRUE(ApplyFolderChange(&scanned, folder, before, ListOwnFiles(folder), &totals));

        FolderNode fresh;
        fresh.path.Assign(tree.Root().c_str());
        ScanTotals freshTotals;
        ScanAndSort(&fresh, &freshTotals);
        ShowFiles(*FindFolder(&fresh, folder));

        EXPECT_TRUE(FiguresOf(&scanned) == FiguresOf(&fresh));
        EXPECT_EQ(totals.totalFiles, freshTotals.totalFiles);
        EXPECT_EQ(totals.totalFolders, freshTotals.totalFolders);
        EXPECT_EQ(LargestOf(totals), LargestOf(freshTotals));
        EXPECT_EQ(TypesOf(totals), TypesOf(freshTotals));
        EXPECT_TRUE(ChildrenTile(scanned, true));
    }
}

TEST_F(FolderChangeTest, FolderOutsideTheTreeChangesNothing) {
    FixtureTree tree;
    tree.AddFolder("a");
    tree.AddFile("a/x.bin", 100);
    FolderNode scanned;
    scanned.path.Assign(tree.Root().c_str());
    ScanTotals totals;
    ScanAndSort(&scanned, &totals);
    const std::vector<ListedFile> none;
    // A sibling whose name begins with the root's is not below it.
    const TextString outside((tree.Root() + "x").c_str());
    // The new listing holds one 5-byte file; a false result with the size still 100 and one file
    // shows nothing was added or counted.
    EXPECT_FALSE(ApplyFolderChange(&scanned, outside, none, {{"y.bin", 5, 0}}, &totals));
    EXPECT_EQ(FindFolder(&scanned, outside), nullptr);
    EXPECT_EQ(scanned.Size(), 100.0);
    EXPECT_EQ(totals.totalFiles, 1);
}

// Random adds and removes against a list of the same limit refilled from
// what is left: the kept list is always a head of that list, never holds a
// file that an unknown one might outrank.
TEST(LargestFilesRemoveTest, StaysTheHeadOfANewList) {
    // A fixed seed makes every run take the same steps.
    std::mt19937 random(19);
    const size_t limit = 8;
    LargestFiles kept(limit);
    std::vector<LargeFile> present;
    const TextString folder("C:\\d");
    for (int step = 0; step < 2000; ++step) {
        // A remove happens on about one step in three and only when a file exists, so the list
        // grows over the run and removes keep reaching files that are kept.
        if (present.empty() || random() % 3 != 0) {
            LargeFile file;
            file.bytes = random() % 50;  // many ties, decided by path
            const std::string name = "f" + std::to_string(step);
            JoinChildPath(&file.path, folder, name.c_str());
            kept.Add(file.bytes, 0, folder, name.c_str());
            present.push_back(std::move(file));
        } else {
            const size_t index = random() % present.size();
            kept.Remove(present[index].path);
            present.erase(present.begin() + static_cast<std::ptrdiff_t>(index));
        }
        // The reference is every present file ranked by LargerFileFirst; the kept list must match
        // its first entries one for one.
        std::vector<LargeFile> whole(present);
        std::sort(whole.begin(), whole.end(), LargerFileFirst);
        const std::vector<LargeFile> got = kept.Sorted();
        // After removals the kept list may hold fewer than the limit, but never more than exist or
        // than the limit allows.
        ASSERT_LE(got.size(), std::min(limit, whole.size())) << "step " << step;
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].bytes, whole[i].bytes) << "step " << step << " rank " << i;
            ASSERT_STREQ(got[i].path.Text(), whole[i].path.Text()) << "step " << step;
        }
        // A check that the list really fills while few files have been removed, so it cannot pass
        // by holding too little.
        if (step == 10) {
            ASSERT_EQ(got.size(), std::min(limit, whole.size()));
        }
    }
    // After Clear a 1-byte file is still taken, smaller than files that filled the list before.
    kept.Clear();
    kept.Add(1, 0, folder, "small");
    EXPECT_EQ(kept.Count(), 1u) << "Clear forgets the bound";
}

TEST(FileTypesRemoveTest, EqualsCountingWhatIsLeft) {
    std::mt19937 random(7);
    std::vector<std::pair<std::string, uint64_t>> files;
    FileTypes types;
    for (int i = 0; i < 3000; ++i) {
        // About one name in seven uses an upper-case X, so the same extension number shows up in
        // both cases.
        const std::string name =
            "n." + std::string(i % 7 == 0 ? "X" : "x") + std::to_string(random() % 300);
        const uint64_t bytes = random() % 1000;
        types.Add(name.c_str(), bytes);
        files.push_back({name, bytes});
    }
    // Shuffling makes the removals come in an order unrelated to the adds.
    std::shuffle(files.begin(), files.end(), random);
    // Taking back most files empties many types amid the others' probe runs.
    while (files.size() > 200) {
        types.Remove(files.back().first.c_str(), files.back().second);
        files.pop_back();
    }
    // Taking back a type never added must change nothing; the comparison below would catch any
    // change.
    types.Remove("never.seen", 5);
    // A fresh count of the 200 files left is the reference for the summary and the type count.
    FileTypes left;
    for (const auto& file : files) left.Add(file.first.c_str(), file.second);
    const TypeSummary got = types.Summary();
    const TypeSummary want = left.Summary();
    ASSERT_EQ(got.kept.size(), want.kept.size());
    EXPECT_EQ(types.TypeCount(), left.TypeCount());
    for (size_t i = 0; i < got.kept.size(); ++i) {
        EXPECT_EQ(got.kept[i].extension, want.kept[i].extension);
        EXPECT_EQ(got.kept[i].files, want.kept[i].files);
        EXPECT_EQ(got.kept[i].bytes, want.kept[i].bytes);
    }
}

}  // namespace
