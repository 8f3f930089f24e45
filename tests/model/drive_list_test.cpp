// The computer root over a given list of drives (the real list is the whole
// machine, far too much to scan in a test).
#include <gtest/gtest.h>

#include <string>

#include "model/enumeration.h"
#include "model_test_support.h"
#include "tests/support/fixture_tree.h"

namespace {

class DriveListTest : public ModelTest {};

TEST_F(DriveListTest, ComputerHoldsEachDriveInListOrder) {
    FixtureTree first;
    first.AddFile("boot.ini", 100);
    first.AddFolder("Windows");
    first.AddFile("Windows/a.dll", 1000);
    first.AddFolder("Windows/System32");
    first.AddFile("Windows/System32/b.dll", 5000);
    FixtureTree second;
    second.AddFolder("data");
    second.AddFile("data/x.bin", 7);
    // The smaller drive first: list order, not size order, until sorted.
    StringList drives;
    drives.AddText(second.Root().c_str());
    drives.AddText(first.Root().c_str());

    ComputerNode computer;
    ScanTotals totals;
    double runningTotal = 10.0;
    const double size = EnumerateDriveList(&computer, drives, &runningTotal, &totals);

    EXPECT_EQ(size, 6107.0);
    EXPECT_EQ(computer.Size(), 6107.0);
    EXPECT_EQ(computer.position, 10.0);
    EXPECT_EQ(runningTotal, 6117.0);
    EXPECT_EQ(computer.Kind(), NodeKind::Computer);
    EXPECT_STREQ(computer.DisplayName(), "Computer");
    EXPECT_EQ(totals.totalFolders, 2 + 3);  // each drive once, and the folders on them
    EXPECT_EQ(totals.totalFiles, 4);
    ASSERT_EQ(computer.ChildCount(), 2);
    EXPECT_EQ(std::string(computer.ChildAt(0)->path.Text()), second.Root());
    EXPECT_EQ(std::string(computer.ChildAt(1)->path.Text()), first.Root());
    EXPECT_EQ(computer.ChildAt(0)->Size(), 7.0);
    EXPECT_EQ(computer.ChildAt(1)->Size(), 6100.0);
    EXPECT_TRUE(ChildrenTile(computer, true));

    computer.Walk(SortChildren, WalkOrder::ParentsFirst);
    EXPECT_EQ(std::string(computer.ChildAt(0)->path.Text()), first.Root());
    EXPECT_TRUE(ChildrenTile(computer, true));
}

}  // namespace
