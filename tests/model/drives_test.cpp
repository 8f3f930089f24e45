// The machine's drives and volume figures.
#include "model/drives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/fixture_tree.h"

namespace {

std::vector<std::string> Drives() {
    StringList list;
    ListDrives(&list);
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(list.At(i)->Text());
    return names;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names) {
        if (n == name) return true;
    }
    return false;
}

TEST(DrivesTest, ListsTheDrivesWithoutTrailingSeparators) {
    const std::vector<std::string> drives = Drives();
    ASSERT_FALSE(drives.empty());
#ifdef _WIN32
    // Wine maps C: to its prefix and Z: to the host's root.
    EXPECT_TRUE(Contains(drives, "C:"));
    EXPECT_TRUE(Contains(drives, "Z:"));
    for (const std::string& d : drives) {
        EXPECT_EQ(d.size(), 2u) << d;
        EXPECT_EQ(d.back(), ':') << d;
    }
#else
    // The host's drives are its mount points.
    EXPECT_TRUE(Contains(drives, "/"));
    for (const std::string& d : drives) {
        ASSERT_FALSE(d.empty());
        EXPECT_EQ(d.front(), '/') << d;
        if (d != "/") {
            EXPECT_NE(d.back(), '/') << d;
        }
    }
#endif
    // The list is appended to, not replaced.
    StringList list;
    list.AddText("first");
    ListDrives(&list);
    EXPECT_STREQ(list.At(0)->Text(), "first");
    EXPECT_EQ(list.Count(), static_cast<int>(drives.size()) + 1);
}

TEST(DrivesTest, UsedSpaceIsOfTheVolume) {
    FixtureTree tree;
    tree.AddFolder("sub");
    tree.AddFile("sub/data.bin", 4096);
    const double whole = UsedSpace(TextString(tree.Root().c_str()));
    const double sub = UsedSpace(TextString(tree.Path("sub").c_str()));
    EXPECT_GT(whole, 0.0);
    // Same volume, same figure; other programs may write in between.
    EXPECT_NEAR(sub, whole, 256.0 * 1024 * 1024);
    EXPECT_EQ(whole, std::floor(whole));

    EXPECT_EQ(UsedSpace(TextString(tree.Path("missing").c_str())), 0.0);
}

}  // namespace
