// The map compared with a saved scan: which folders grew, shrank or are new,
// the colours that follow from it and the figures the hover adds.
#include "view/growth_tint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/recording_status.h"
#include "view/map_commands.h"
#include "view_test_support.h"

namespace {

// Sizes are whole multiples of this, so the expected changes compare exactly as doubles.
constexpr double kMb = 1048576.0;

// Each channel moves the share of the way to the target and rounds half up: at 0.25, 200 + 55 *
// 0.25 = 213.75 gives 214 and 150 - 37.5 = 112.5 gives 113. Shares below 0 or NaN give the start
// colour, above 1 the target.
TEST(GrowthTintTest, BlendTowardHoldsTheShareWithinItsEnds) {
    const Rgb from = {200, 150, 128};
    const struct {
        double share;
        Rgb expected;
    } cases[] = {
        {0.0, from},
        {1.0, kGrowthColour},
        // 200 + 55 * 0.5 = 227.5 rounds up; 150 - 75 = 75; 128 - 64 = 64.
        {0.5, {228, 75, 64}},
        {0.25, {214, 113, 96}},
        {-0.5, from},
        {1.5, kGrowthColour},
        {std::nan(""), from},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.share);
        EXPECT_EQ(BlendToward(from, kGrowthColour, c.share), c.expected);
    }
    // The shrink colour is blended the same way: a full share reaches it exactly.
    EXPECT_EQ(BlendToward(from, kShrinkColour, 1.0), kShrinkColour);
}

// The day is the text before the "T"; text without one passes whole, but never more than 64
// characters.
TEST(GrowthTintTest, DateOfTakesTheDayOfTheWritersTime) {
    EXPECT_EQ(GrowthTint::DateOf("2026-06-11T08:00:00Z"), "2026-06-11");
    EXPECT_EQ(GrowthTint::DateOf("yesterday"), "yesterday");
    EXPECT_EQ(GrowthTint::DateOf(std::string(100, 'x')), std::string(64, 'x'));
}

// Saved: root own 10 + a (own 100, b 50) + c 20 + d (own 5, e 1), in mb.
// Now, under another root path: b grew by 100, c shrank by 10, d and e are
// gone, n (own 40) with m (own 2) is new. So 142 mb were added and 16 taken.
class GrowthTintTreeTest : public testing::Test {
protected:
    // The two roots have different paths, so Compare must match folders by their path below the
    // root, not by the full path.
    GrowthTintTreeTest() {
        saved.path.Assign("C:\\old place");
        saved.filesSize = 10 * kMb;
        // AddFolder returns the new folder, so the nested call puts b inside a.
        AddFolder(AddFolder(&saved, "a", 100 * kMb), "b", 50 * kMb);
        AddFolder(&saved, "c", 20 * kMb);
        AddFolder(AddFolder(&saved, "d", 5 * kMb), "e", 1 * kMb);
        // Run once every folder is in place: foldersSize is filled bottom up. Saved totals 10 +
        // 150 + 20 + 6 = 186 mb; current totals 10 + 250 + 10 + 42 = 312 mb.
        Total(&saved);
        current.path.Assign("Z:\\tmp\\now");
        current.filesSize = 10 * kMb;
        AddFolder(AddFolder(&current, "a", 100 * kMb), "b", 150 * kMb);
        AddFolder(&current, "c", 10 * kMb);
        FolderNode* n = AddFolder(&current, "n", 40 * kMb);
        AddFolder(n, "m", 2 * kMb);
        // A shown file inside n, made from the file template with its path set by hand; Total
        // skips it.
        FolderNode* file = n->AddChild(fileTemplate);
        file->path.Assign("Z:\\tmp\\now\\n\\f.bin");
        Total(&current);
    }

    // Recomputes foldersSize from the children's Size(), leaving out file nodes, and returns the
    // node's own Size() so a parent can add it.
    static double Total(FolderNode* node) {
        node->foldersSize = 0.0;
        // The loop ends where ChildAt yields null.
        for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) {
            if (child->Kind() != NodeKind::File) node->foldersSize += Total(child);
        }
        return node->Size();
    }

    // The empty string is the root; otherwise a linear search of current's nodes by full path,
    // null when nothing matches.
    FolderNode* Node(const std::string& below) {
        if (below.empty()) return &current;
        for (const Visit& v : AllNodes(&current)) {
            if (v.node->path.Text() == std::string(current.path.Text()) + "\\" + below) {
                return v.node;
            }
        }
        return nullptr;
    }

    // The fill a node has with no comparison shown, taken from a hash of its path.
    static Rgb Own(const FolderNode& node) {
        return FillColour(PathHash(node.path.Text(), node.path.Length()));
    }

    FolderNode saved;
    FolderNode current;
    GrowthTint tint;
};

// A share is a folder's change over all of its direction: the root's 312 - 186 = 126 mb over the
// 142 added, c's 10 over the 16 taken. n counts m's 2 mb, hence 42.
TEST_F(GrowthTintTreeTest, EachFolderByItsShareOfTheGrowthOrOfTheShrinking) {
    tint.Compare(saved, current, "2026-06-11T08:00:00Z");
    ASSERT_TRUE(tint.IsShown());
    const struct {
        const char* below;
        bool isNew;
        double change;  // mb
        Rgb toward;
        double share;
        const char* text;
    } cases[] = {
        {"", false, 126, kGrowthColour, 126.0 / 142, "+126 mb since 2026-06-11"},
        {"a", false, 100, kGrowthColour, 100.0 / 142, "+100 mb since 2026-06-11"},
        {"a\\b", false, 100, kGrowthColour, 100.0 / 142, "+100 mb since 2026-06-11"},
        {"c", false, -10, kShrinkColour, 10.0 / 16, "-10.0 mb since 2026-06-11"},
        {"n", true, 42, kGrowthColour, 42.0 / 142, "+42.0 mb since 2026-06-11 (new)"},
        {"n\\m", true, 2, kGrowthColour, 2.0 / 142, "+2.00 mb since 2026-06-11 (new)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.below);
        const FolderNode* node = Node(c.below);
        ASSERT_NE(node, nullptr);
        const FolderGrowth growth = tint.GrowthOf(*node, current);
        EXPECT_TRUE(growth.compared);
        EXPECT_EQ(growth.isNew, c.isNew);
        EXPECT_EQ(growth.change, c.change * kMb);
        EXPECT_EQ(tint.Fill(*node, current), BlendToward(Own(*node), c.toward, c.share));
        // Every case has a nonzero share, so each tint differs from the plain fill.
        EXPECT_FALSE(tint.Fill(*node, current) == Own(*node));
        EXPECT_EQ(tint.ChangeText(growth), c.text);
    }
    // A shown file is no folder: neither tinted nor given a change.
    const FolderNode* file = Node("n\\f.bin");
    // The file was added to n, so the search must find it.
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(tint.GrowthOf(*file, current).compared);
    EXPECT_EQ(tint.Fill(*file, current), Own(*file));
    EXPECT_EQ(tint.ChangeText(tint.GrowthOf(*file, current)), "");
}

// Compared with itself nothing changed, so every fill stays plain and nothing is new; a zero
// change is still written with a plus sign, in kb.
TEST_F(GrowthTintTreeTest, UnchangedFoldersKeepTheirColourAndClearForgetsEverything) {
    tint.Compare(current, current, "2026-06-11T08:00:00Z");
    for (const Visit& v : AllNodes(&current)) {
        SCOPED_TRACE(v.node->path.Text());
        EXPECT_EQ(tint.Fill(*v.node, current), Own(*v.node));
        EXPECT_FALSE(tint.GrowthOf(*v.node, current).isNew);
    }
    EXPECT_EQ(tint.ChangeText(tint.GrowthOf(current, current)), "+0 kb since 2026-06-11");

    // Clear after a real comparison must drop all of it, not only hide it.
    tint.Compare(saved, current, "2026-06-11T08:00:00Z");
    tint.Clear();
    EXPECT_FALSE(tint.IsShown());
    const FolderNode* b = Node("a\\b");
    EXPECT_FALSE(tint.GrowthOf(*b, current).compared);
    EXPECT_EQ(tint.Fill(*b, current), Own(*b));
}

// GrowthOf reads the folder's size at the call, not at Compare: c is now 10 - 60 = -50 mb against
// 20 saved, a change of -70.
TEST_F(GrowthTintTreeTest, AFolderChangedSinceTheComparisonShowsItsNewChange) {
    tint.Compare(saved, current, "2026-06-11T08:00:00Z");
    // A shell command took 60 mb out of c: it shrank by 70 now.
    FolderNode* c = Node("c");
    c->filesSize -= 60 * kMb;
    // Totals are redone so the sizes up the tree include the change.
    Total(&current);
    EXPECT_EQ(tint.GrowthOf(*c, current).change, -70 * kMb);
    // More than all the shrinking the comparison saw: fully blue, not past it.
    EXPECT_EQ(tint.Fill(*c, current), kShrinkColour);
}

// Runs on ViewTest's view and document, so the tint is the view's own.
class GrowthHoverTest : public ViewTest {};

// Saved holds only A, at 2 mb, so A grew by 3 and B, absent from it, is new with its whole 2 mb.
TEST_F(GrowthHoverTest, TheHoverAddsTheChangeToTheFiguresUntilTheTreeIsTaken) {
    auto* root = new FolderNode;
    root->path.Assign("C:\\data");
    FolderNode* a = AddFolder(root, "A", 5 * kMb);
    FolderNode* b = AddFolder(root, "B", 2 * kMb);
    root->foldersSize = 7 * kMb;
    // Positions A and B inside the root before the document takes it.
    LayOutChildren(root);
    document.SetRoot(root);
    FolderNode saved;
    saved.path.Assign("C:\\data");
    AddFolder(&saved, "A", 2 * kMb);
    saved.foldersSize = 2 * kMb;
    RecordingStatus status;
    const ScopedStatusSink sink(&status);

    // Before any Compare the figures carry no change text. The tests read each call's figures at
    // even indices: 0, 2, 4, 6.
    ShowNodeFigures(*view, *a, 10, 10);
    EXPECT_EQ(status.texts.at(0).text, "Files=0     Directories=0    Size=5.00 mb ");
    // Compare goes through the view's GrowthTint, the one ShowNodeFigures reads.
    view->Growth().Compare(saved, *root, "2026-06-11T08:00:00Z");
    ShowNodeFigures(*view, *a, 10, 10);
    ShowNodeFigures(*view, *b, 10, 10);
    EXPECT_EQ(status.texts.at(2).text,
              "Files=0     Directories=0    Size=5.00 mb    +3.00 mb since 2026-06-11");
    EXPECT_EQ(status.texts.at(4).text,
              "Files=0     Directories=0    Size=2.00 mb    +2.00 mb since 2026-06-11 (new)");

    // A scan or an open takes the tree: the comparison goes with it.
    view->TreeTaken();
    // TreeTaken clears the comparison, so the figures below are plain again.
    EXPECT_FALSE(view->Growth().IsShown());
    ShowNodeFigures(*view, *a, 10, 10);
    EXPECT_EQ(status.texts.at(6).text, "Files=0     Directories=0    Size=5.00 mb ");
}

}  // namespace
