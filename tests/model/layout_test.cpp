// Sibling order, layout, tree walks and the progress percentage.
#include "model/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/scan_status_texts.h"
#include "memory_tree.h"
#include "model/node_array.h"
#include "model/partial_sums.h"
#include "model/progress.h"
#include "model_test_support.h"
#include "tests/support/recording_status.h"

namespace {

constexpr double kTwo24 = 16777216.0;

// A child of the given class and size, named by its index.
FolderNode* AddSized(FolderNode* parent, bool file, double size) {
    FolderNode* child =
        parent->AddChild(file ? static_cast<const FolderNode&>(fileTemplate) : folderTemplate);
    child->path.Assign(std::to_string(parent->ChildCount() - 1).c_str());
    if (file) {
        child->filesSize = size;
    } else {
        // A folder's size is split between its own files and its subfolders.
        child->filesSize = std::floor(size / 3);
        child->foldersSize = size - child->filesSize;
    }
    return child;
}

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CompareNodesTest, FoldersFirstThenLargerFirstInSinglePrecision) {
    const struct {
        bool aFile;
        double a;
        bool bFile;
        double b;
        int sign;
    } cases[] = {
        {false, 1, true, 1e12, -1},  // a folder, however small, before any file
        {true, 1e12, false, 0, 1},
        {false, 10, false, 5, -1},
        {false, 5, false, 10, 1},
        {true, 0, true, 1, 1},
        {false, 7, false, 7, 0},
        {true, kTwo24, true, kTwo24 + 1, 0},  // one float apart is not enough
        {true, kTwo24 + 2, true, kTwo24, -1},
        {false, 4294967296.0, false, 4294967297.0, 0},
        {false, 5368709127.0, false, 5368709120.0, 0},
        {false, 1e15, false, 1e15 + 1e9, 1},
        {true, 0, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << (c.aFile ? " file" : " folder") << " vs " << c.b
                                        << (c.bFile ? " file" : " folder"));
        FolderNode parent;
        AddSized(&parent, c.aFile, c.a);
        AddSized(&parent, c.bFile, c.b);
        EXPECT_EQ(Sign(CompareNodes(parent.ChildAt(0), parent.ChildAt(1))), c.sign);
        EXPECT_EQ(Sign(CompareNodes(parent.ChildAt(1), parent.ChildAt(0))), -c.sign);
    }
}

TEST(CompareNodesTest, AComputerSortsWithTheFolders) {
    FolderNode parent;
    AddSized(&parent, true, 100);
    // The computer template owns its name, so a blank folder gets the tag.
    FolderNode* computer = parent.AddChild(folderTemplate);
    computer->kind = NodeKind::Computer;
    computer->foldersSize = 1;
    EXPECT_GT(CompareNodes(parent.ChildAt(0), parent.ChildAt(1)), 0);
}

// Random sibling sets with many equal and near-equal sizes: whatever qsort
// does with them, the order and the layout must hold.
TEST(CompareNodesTest, SortedSiblingsAreOrderedAndTile) {
    std::mt19937 random(4242);
    const double pool[] = {0,
                           1,
                           2,
                           1023,
                           1024,
                           kTwo24 - 1,
                           kTwo24,
                           kTwo24 + 1,
                           kTwo24 + 2,
                           4294967295.0,
                           4294967296.0,
                           4294967297.0,
                           5368709127.0,
                           1e15,
                           1e15 + 1};
    const int poolSize = sizeof pool / sizeof pool[0];
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        FolderNode parent;
        parent.position = 1000.0 * round;
        const int n = 1 + random() % 60;
        for (int i = 0; i < n; ++i) {
            const double size = random() % 3 == 0 ? pool[random() % poolSize]
                                                  : static_cast<double>(random() % 5000);
            AddSized(&parent, random() % 2 == 0, size);
        }

        // The comparator itself: antisymmetric and transitive on this set.
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const int ij = Sign(CompareNodes(parent.ChildAt(i), parent.ChildAt(j)));
                ASSERT_EQ(ij, -Sign(CompareNodes(parent.ChildAt(j), parent.ChildAt(i))));
                const int k = random() % n;
                const int jk = Sign(CompareNodes(parent.ChildAt(j), parent.ChildAt(k)));
                if (ij == jk && ij != 0) {
                    ASSERT_EQ(Sign(CompareNodes(parent.ChildAt(i), parent.ChildAt(k))), ij);
                }
            }
        }

        double total = 0.0;
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) {
            total += parent.ChildAt(i)->Size();
            names.push_back(parent.ChildAt(i)->path.Text());
        }

        EXPECT_FALSE(SortChildren(&parent, nullptr, 0));

        ASSERT_EQ(parent.ChildCount(), n);
        double at = parent.position;
        std::vector<std::string> after;
        for (int i = 0; i < n; ++i) {
            const FolderNode* child = parent.ChildAt(i);
            after.push_back(child->path.Text());
            ASSERT_EQ(child->position, at);
            at += child->Size();
            if (i == 0) continue;
            const FolderNode* before = parent.ChildAt(i - 1);
            const bool beforeFile = before->Kind() == NodeKind::File;
            const bool thisFile = child->Kind() == NodeKind::File;
            ASSERT_FALSE(beforeFile && !thisFile) << "a file before a folder at " << i;
            if (beforeFile == thisFile) {
                ASSERT_GE(static_cast<float>(before->Size()), static_cast<float>(child->Size()))
                    << "at " << i;
            }
        }
        EXPECT_EQ(at, parent.position + total);
        // Whole records moved: every child is still there exactly once.
        std::sort(names.begin(), names.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(names, after);
    }
}

TEST(SortChildrenTest, LaysOutFromTheNodesPositionAndLeavesLeavesAlone) {
    FolderNode leaf;
    leaf.position = 5.0;
    EXPECT_FALSE(SortChildren(&leaf, nullptr, 3));
    EXPECT_EQ(leaf.ChildCount(), 0);
    EXPECT_EQ(leaf.position, 5.0);

    FolderNode parent;
    parent.position = 123.0;
    AddSized(&parent, true, 50);
    AddSized(&parent, false, 10);
    AddSized(&parent, true, 0);
    AddSized(&parent, false, 300);
    for (int i = 0; i < 4; ++i) parent.ChildAt(i)->position = -1.0;  // stale positions go

    SortChildren(&parent, nullptr, 0);

    const struct {
        const char* name;
        double position;
    } expected[] = {{"3", 123}, {"1", 423}, {"0", 433}, {"2", 483}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(parent.ChildAt(i)->path.Text(), expected[i].name);
        EXPECT_EQ(parent.ChildAt(i)->position, expected[i].position);
    }
}

TEST(SortChildRangeTest, SortsOnlyTheTailAndLayOutPlacesAll) {
    const struct {
        int32_t first;
        const char* order;  // names after the call
    } cases[] = {
        {0, "4 2 0 1 3"},   // folders 4, 2, 0 by size, then files 1, 3
        {2, "0 1 4 2 3"},   // the head stays as it was
        {4, "0 1 2 3 4"},   // one element: nothing to do
        {5, "0 1 2 3 4"},   // past the end
        {-1, "0 1 2 3 4"},  // before the start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        FolderNode parent;
        parent.position = 50.0;
        parent.foldersSize = 60.0;
        AddSized(&parent, false, 10);  // 0
        AddSized(&parent, true, 500);  // 1
        AddSized(&parent, false, 20);  // 2
        AddSized(&parent, true, 5);    // 3
        AddSized(&parent, false, 30);  // 4
        for (int32_t i = 0; i < 5; ++i) parent.ChildAt(i)->position = -1.0;

        SortChildRange(&parent, c.first);
        std::string order;
        for (int32_t i = 0; i < 5; ++i) {
            EXPECT_EQ(parent.ChildAt(i)->position, -1.0);  // sorting alone lays nothing out
            order += std::string(i ? " " : "") + parent.ChildAt(i)->path.Text();
        }
        EXPECT_EQ(order, c.order);

        LayOutChildren(&parent);
        EXPECT_TRUE(ChildrenTile(parent, false));
    }
}

// Walk visitors are plain functions, so what they see goes through globals.
struct Visit {
    std::string node;
    std::string parent;
    int32_t depth;
    bool operator==(const Visit& o) const {
        return node == o.node && parent == o.parent && depth == o.depth;
    }
};
std::vector<Visit> visits;
std::string stopAt;

bool Record(FolderNode* node, FolderNode* parent, int32_t depth) {
    visits.push_back({node->path.Text(), parent ? parent->path.Text() : "-", depth});
    return stopAt == node->path.Text();
}

bool AcceptAll(FolderNode* node, FolderNode* parent, int32_t depth) {
    Record(node, parent, depth);
    return true;
}

class WalkTest : public testing::Test {
protected:
    // R -> [A -> [A1 -> [A1x], A2], B]
    void SetUp() override {
        visits.clear();
        stopAt.clear();
        root.path.Assign("R");
        root.AddChild(folderTemplate)->path.Assign("A");
        root.AddChild(folderTemplate)->path.Assign("B");
        FolderNode* a = root.ChildAt(0);
        a->AddChild(folderTemplate)->path.Assign("A1");
        a->AddChild(folderTemplate)->path.Assign("A2");
        a->ChildAt(0)->AddChild(folderTemplate)->path.Assign("A1x");
    }
    void TearDown() override {
        visits.clear();
        stopAt.clear();
    }

    FolderNode root;
};

TEST_F(WalkTest, VisitsEveryNodeWithParentAndDepthInEitherOrder) {
    const std::vector<Visit> pre = {{"R", "-", 0},    {"A", "R", 1},  {"A1", "A", 2},
                                    {"A1x", "A1", 3}, {"A2", "A", 2}, {"B", "R", 1}};
    const std::vector<Visit> post = {{"A1x", "A1", 3}, {"A1", "A", 2}, {"A2", "A", 2},
                                     {"A", "R", 1},    {"B", "R", 1},  {"R", "-", 0}};
    const WalkHit parentsFirst = root.Walk(Record, WalkOrder::ParentsFirst);
    EXPECT_FALSE(parentsFirst);
    EXPECT_EQ(visits, pre);
    visits.clear();
    const WalkHit childrenFirst = root.Walk(Record, WalkOrder::ChildrenFirst);
    EXPECT_FALSE(childrenFirst);
    EXPECT_EQ(visits, post);
    // Nothing found: neither node nor parent is reported.
    for (const WalkHit& none : {parentsFirst, childrenFirst}) {
        EXPECT_EQ(none.node, nullptr);
        EXPECT_EQ(none.parent, nullptr);
    }
}

TEST_F(WalkTest, AcceptingVisitorStopsAtTheFirstNodeOfTheOrder) {
    WalkHit hit = root.Walk(AcceptAll, WalkOrder::ParentsFirst);
    EXPECT_TRUE(hit);
    EXPECT_EQ(hit.node, &root);
    EXPECT_EQ(hit.parent, nullptr);
    EXPECT_EQ(visits.size(), 1u);

    visits.clear();
    hit = root.Walk(AcceptAll, WalkOrder::ChildrenFirst);
    EXPECT_TRUE(hit);
    // The first leaf down the first children; the visitor saw nothing else.
    EXPECT_EQ(hit.node, root.ChildAt(0)->ChildAt(0)->ChildAt(0));
    EXPECT_EQ(hit.parent, root.ChildAt(0)->ChildAt(0));
    EXPECT_EQ(visits, (std::vector<Visit>{{"A1x", "A1", 3}}));
}

TEST_F(WalkTest, StopsInsideTheTreeAndReportsTheParent) {
    stopAt = "A2";
    const WalkHit hit = root.Walk(Record, WalkOrder::ParentsFirst);
    EXPECT_TRUE(hit);
    EXPECT_EQ(hit.node, root.ChildAt(0)->ChildAt(1));
    EXPECT_EQ(hit.parent, root.ChildAt(0));
    EXPECT_EQ(visits.back().node, "A2");
    EXPECT_EQ(visits.size(), 5u);  // B never visited

    // The hit may be ignored.
    visits.clear();
    EXPECT_TRUE(root.Walk(Record, WalkOrder::ChildrenFirst));
    EXPECT_EQ(visits.size(), 3u);  // A1x, A1, A2

    // A walk may start below the root with a given parent and depth.
    visits.clear();
    stopAt.clear();
    root.ChildAt(0)->Walk(Record, WalkOrder::ParentsFirst, &root, 1);
    EXPECT_EQ(visits.front(), (Visit{"A", "R", 1}));
    EXPECT_EQ(visits.back(), (Visit{"A2", "A", 2}));
}

TEST(ProgressPercentTest, WholePercentOfTheReference) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double total;
        double reference;
        int percent;
    } cases[] = {
        {1234, 10000, 12},
        {0, 10000, 0},
        {10000, 10000, 100},
        {9999, 10000, 99},  // cut, not rounded
        {25000, 10000, 250},
        {460, 0, 0},
        {460, -5, 0},
        {460, nan, 0},
        {-10, 100, 0},
        {1e300, 1e-300, INT_MAX},  // saturates instead of overflowing
        {DBL_MAX, 1, INT_MAX},
        {inf, 1, INT_MAX},
        {2147483646, 100, 2147483646},
        {2147483647, 100, INT_MAX},
        {5, inf, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " of " << c.reference);
        EXPECT_EQ(ProgressPercent(c.total, c.reference), c.percent);
    }
    // NaN progress may give either bound, but a value, never undefined behaviour.
    const int p = ProgressPercent(nan, 100);
    EXPECT_TRUE(p == 0 || p == INT_MAX);
}

// A progress report gives the bytes found against the totals' reference,
// whatever it is, and the totals' counts; the texts are the window's.
TEST(ProgressReportTest, BytesFoundAgainstTheReference) {
    const struct {
        double total;
        double reference;
    } cases[] = {{1234, 10000}, {25000, 10000}, {1609564160.0, 0}, {2048, -1}};
    ScanTotals totals;
    totals.totalFiles = 1234;
    totals.totalFolders = 56;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " of " << c.reference);
        RecordingScan status;
        totals.control.reports.SetObserver(&status);
        totals.referenceSize = c.reference;
        ReportProgress(c.total, totals);
        ASSERT_EQ(status.progress.size(), 1u);
        EXPECT_EQ(status.progress[0].bytes, c.total);
        EXPECT_EQ(status.progress[0].referenceSize, c.reference);
        EXPECT_EQ(status.progress[0].files, 1234);
        EXPECT_EQ(status.progress[0].folders, 56);
    }
}

}  // namespace

namespace {

// A tree as a parallel scan leaves it while it runs: folders listed, their
// own files counted, nothing summed, children in the order found (small
// before large), and folders not listed yet.
void BuildPartialTree(FolderNode* root) {
    BuildTree(root, "r",
              {{0, "", 1, 7},
               {1, "small", 1, 10},
               {2, "unlisted", 0, 0},
               {1, "big", 2, 500},
               {2, "deep", 1, 40},
               {3, "deeper", 1, 3},
               {2, "empty", 0, 0},
               {1, "mid", 1, 90}});
    root->Walk(
        [](FolderNode* node, FolderNode*, int32_t) {
            node->foldersSize = 0.0;
            node->position = -1.0;  // whatever a layout before left
            return false;
        },
        WalkOrder::ParentsFirst);
}

}  // namespace

TEST(PartialTreeTest, SumsWhatIsFoundBelowEachFolder) {
    FolderNode root;
    BuildPartialTree(&root);
    SumSubtree(&root);
    const struct {
        const char* path;
        double size;
    } expected[] = {{"r", 7 + 10 + 543 + 90}, {"r\\small", 10},     {"r\\small\\unlisted", 0},
                    {"r\\big", 543},          {"r\\big\\deep", 43}, {"r\\big\\deep\\deeper", 3},
                    {"r\\big\\empty", 0},     {"r\\mid", 90}};
    // Pre-order, as the rows were given.
    std::vector<const FolderNode*> order{&root};
    for (size_t i = 0; i < order.size(); ++i) {
        std::vector<const FolderNode*> children;
        for (int32_t c = 0; const FolderNode* child = order[i]->ChildAt(c); ++c) {
            children.push_back(child);
        }
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(i) + 1, children.begin(),
                     children.end());
    }
    ASSERT_EQ(order.size(), std::size(expected));
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_STREQ(order[i]->path.Text(), expected[i].path);
        EXPECT_EQ(order[i]->Size(), expected[i].size);
    }
}

TEST(PartialTreeTest, LayoutKeepsTheOrderFoundAndMovesNoRecord) {
    FolderNode root;
    BuildPartialTree(&root);
    root.position = 1000.0;
    SumSubtree(&root);
    std::vector<const FolderNode*> before;
    for (int32_t i = 0; const FolderNode* child = root.ChildAt(i); ++i) before.push_back(child);
    const NodeArray* block = root.children;

    LayOutSubtree(&root);

    // The same records at the same addresses: the scan's threads hold them.
    EXPECT_EQ(root.children, block);
    for (int32_t i = 0; i < root.ChildCount(); ++i) EXPECT_EQ(root.ChildAt(i), before[i]);
    EXPECT_STREQ(root.ChildAt(0)->DisplayName(), "small");
    EXPECT_STREQ(root.ChildAt(1)->DisplayName(), "big");
    // Each child from where the one before ends, all the way down.
    const struct {
        const FolderNode* node;
        double position;
    } expected[] = {{root.ChildAt(0), 1000},
                    {root.ChildAt(0)->ChildAt(0), 1000},
                    {root.ChildAt(1), 1010},
                    {root.ChildAt(1)->ChildAt(0), 1010},
                    {root.ChildAt(1)->ChildAt(0)->ChildAt(0), 1010},
                    {root.ChildAt(1)->ChildAt(1), 1053},
                    {root.ChildAt(2), 1553}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.node->path.Text());
        EXPECT_EQ(e.node->position, e.position);
    }
    EXPECT_EQ(root.position, 1000.0);
}

namespace {

// The partial tree as a scan's marks leave it: every folder listed but
// "unlisted".
void MarkAsListed(FolderNode* root) {
    root->Walk(
        [](FolderNode* node, FolderNode*, int32_t) {
            node->scanMark = node->DisplayName() == std::string("unlisted") ? ScanMark::Unlisted
                                                                            : ScanMark::Listed;
            return false;
        },
        WalkOrder::ParentsFirst);
}

// Each folder's foldersSize by path, in walk order.
std::vector<std::pair<std::string, double>> FolderSums(FolderNode* root) {
    std::vector<std::pair<std::string, double>> sums;
    root->Walk(
        [&sums](FolderNode* node, FolderNode*, int32_t) {
            sums.emplace_back(node->path.Text(), node->foldersSize);
            return false;
        },
        WalkOrder::ParentsFirst);
    return sums;
}

FolderNode* Child(FolderNode* node, const char* name) {
    for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) {
        if (std::string(child->DisplayName()) == name) return child;
    }
    return nullptr;
}

}  // namespace

TEST(PartialTreeTest, SettlingSumsAsTheWholeSumAndMarksTheFinishedSubtrees) {
    FolderNode settled;
    BuildPartialTree(&settled);
    MarkAsListed(&settled);
    SettlePartialSums(&settled);
    FolderNode summed;
    BuildPartialTree(&summed);
    SumSubtree(&summed);
    EXPECT_EQ(FolderSums(&settled), FolderSums(&summed));

    // Finished: listed with every child finished. Not: what lies above a
    // folder not listed yet.
    const struct {
        const FolderNode* node;
        ScanMark mark;
    } expected[] = {{&settled, ScanMark::Listed},
                    {Child(&settled, "small"), ScanMark::Listed},
                    {Child(Child(&settled, "small"), "unlisted"), ScanMark::Unlisted},
                    {Child(&settled, "big"), ScanMark::Finished},
                    {Child(Child(&settled, "big"), "deep"), ScanMark::Finished},
                    {Child(Child(&settled, "big"), "empty"), ScanMark::Finished},
                    {Child(&settled, "mid"), ScanMark::Finished}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.node->path.Text());
        EXPECT_EQ(static_cast<int>(e.node->scanMark), static_cast<int>(e.mark));
    }
}

TEST(PartialTreeTest, SettlingAgainSumsOnlyTheFoldersInProgress) {
    FolderNode root;
    BuildPartialTree(&root);
    MarkAsListed(&root);
    SettlePartialSums(&root);

    // A finished folder's sum is final: a settle that summed it again would
    // overwrite this stand-in.
    FolderNode* big = Child(&root, "big");
    big->foldersSize = 1000.0;
    // The scan lists the folder that was missing, with a child of its own.
    FolderNode* small = Child(&root, "small");
    FolderNode* unlisted = Child(small, "unlisted");
    unlisted->filesSize = 30.0;
    unlisted->scanMark = ScanMark::Listed;
    FolderNode* found = unlisted->AddChild(folderTemplate);
    found->path.Assign("r\\small\\unlisted\\found");

    SettlePartialSums(&root);
    EXPECT_EQ(big->foldersSize, 1000.0);
    EXPECT_EQ(unlisted->Size(), 30.0);  // its child is not listed yet
    EXPECT_EQ(small->Size(), 10.0 + 30.0);
    EXPECT_EQ(root.Size(), 7.0 + 40.0 + (500.0 + 1000.0) + 90.0);
    EXPECT_EQ(static_cast<int>(small->scanMark), static_cast<int>(ScanMark::Listed));

    found->filesSize = 5.0;
    found->scanMark = ScanMark::Listed;
    SettlePartialSums(&root);
    EXPECT_EQ(small->Size(), 10.0 + 35.0);
    EXPECT_EQ(static_cast<int>(small->scanMark), static_cast<int>(ScanMark::Finished));
    EXPECT_EQ(static_cast<int>(root.scanMark), static_cast<int>(ScanMark::Finished));
}

TEST(PartialTreeTest, SettlingLeavesShownFilesInTheFolderOwnBytes) {
    // A refresh lends a tree whose folders may show their files.
    FolderNode root;
    BuildTree(&root, "r", {{0, "", 2, 70}, {1, "a", 0, 0}, {2, "b", 1, 5}});
    root.scanMark = ScanMark::Listed;
    for (double size : {30.0, 40.0}) {
        FolderNode* file = root.AddChild(fileTemplate);
        file->filesSize = size;
    }
    SettlePartialSums(&root);
    EXPECT_EQ(root.foldersSize, 5.0);
    EXPECT_EQ(root.Size(), 75.0);
    EXPECT_EQ(static_cast<int>(root.scanMark),
              static_cast<int>(ScanMark::Listed));  // "a" and "b" are not listed
}
