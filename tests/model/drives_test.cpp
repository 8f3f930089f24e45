// The machine's drives and volume figures.
#include "model/drives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/path_ops.h"
#include "platform/volumes.h"
#include "tests/support/fixture_tree.h"

#ifndef _WIN32
#include <fstream>
#endif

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

TEST(DrivesTest, DriveStringsGiveNamesInTheirOrder) {
    StringList list;
    ListDriveStrings("A:\\\0C:\\\0D:\\\0", &list);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_STREQ(list.At(0)->Text(), "A:");
    EXPECT_STREQ(list.At(1)->Text(), "C:");
    EXPECT_STREQ(list.At(2)->Text(), "D:");
    StringList none;
    ListDriveStrings("", &none);
    EXPECT_EQ(none.Count(), 0);
}

// A drive root is a drive of the list, whatever the letter's case or a
// trailing separator; a folder on it is not.
TEST(DrivesTest, DriveRootsAreTheListedDrives) {
    StringList drives;
    ListDriveStrings("C:\\\0Z:\\\0/\0/mnt/data/\0", &drives);
    const struct {
        const char* path;
        bool root;
    } cases[] = {
        {"C:", true},           {"C:\\", true}, {"c:/", true},
        {"Z:\\\\", true},       {"/", true},    {"/mnt/data", true},
        {"/mnt/data/", true},   {"D:", false},  {"C:\\Users", false},
        {"C", false},           {"", false},    {"/mnt", false},
        {"/mnt/data/x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsDriveRootOf(TextString(c.path), drives), c.root);
    }
}

TEST(DrivesTest, ADriveRootIsAFolder) {
#ifdef _WIN32
    EXPECT_TRUE(IsDirectory(TextString("C:\\")));
    EXPECT_TRUE(IsDirectory(TextString("Z:\\")));
#else
    EXPECT_TRUE(IsDirectory(TextString("/")));
#endif
}

#ifndef _WIN32
// The root file system is a drive even where the mount table leaves it out (a
// chroot whose root is no mount point); it comes first and only once.
TEST(DrivesTest, TheRootComesFirstWhateverTheMountTableSays) {
    FixtureTree tree;
    tree.AddFolder("data");
    const std::string data = tree.Path("data");
    const struct {
        const char* name;
        std::string table;
        std::string expected;
    } cases[] = {
        {"no root in the table", "none " + data + " ext4 rw 0 0\n",
         std::string("//\0", 3) + data + "/" + '\0'},
        {"root later, twice",
         "none " + data + " ext4 rw 0 0\n/dev/sda1 / ext4 rw 0 0\nx / ext4 rw 0 0\n",
         std::string("//\0", 3) + data + "/" + '\0'},
        {"an empty table", "", std::string("//\0", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string tablePath = tree.Path("mounts");
        std::ofstream(tablePath) << c.table;
        char buffer[4096];
        const DWORD written = DriveStringsFromMountTable(tablePath.c_str(), sizeof buffer, buffer);
        EXPECT_EQ(std::string(buffer, written), c.expected);
    }
}
#endif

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
