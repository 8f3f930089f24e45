// Path operations that the model builds on; the ones that touch the disk use
// fixture folders.
#include "foundation/path_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/fixture_tree.h"

namespace {

// Maps a null result to "<null>" so that an absent path can be compared as a string.
std::string Text(const FilePath* path) { return path ? path->Text() : "<null>"; }

// Copies and sorts the names, because these tests do not rely on the order ListDirectory returns
// them in.
std::vector<std::string> Sorted(const StringList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(list.At(i)->Text());
    std::sort(names.begin(), names.end());
    return names;
}

// FileNamePart returns a pointer into the given text, or null for a bare root or an empty path. A
// trailing separator keeps the last name together with its separator ("Data\\"), and either slash
// splits.
TEST(PathOpsTest, FileNamePart) {
    const struct {
        const char* path;
        const char* part;  // null: none
    } cases[] = {
        {"C:\\Data\\file.txt", "file.txt"},
        {"C:\\Data\\", "Data\\"},
        {"C:\\", nullptr},
        {"C:", nullptr},
        {"", nullptr},
        {"a/b", "b"},
        {"C:/Data\\x", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const TextString path(c.path);
        const char* part = FileNamePart(path);
        if (c.part == nullptr) {
            EXPECT_EQ(part, nullptr);
        } else {
            ASSERT_NE(part, nullptr);
            EXPECT_STREQ(part, c.part);
            // It points into the path itself.
            EXPECT_TRUE(part >= path.Text() && part < path.Text() + path.Length());
        }
    }
}

// A root given with or without its trailing separator is one root.
TEST(PathOpsTest, TrimRootPath) {
    // Trailing separators go, even doubled ones ("C:\\\\" becomes "C:"), but a lone "/" and the
    // bare "\\\\?\\" prefix stay as they are.
    const struct {
        const char* path;
        const char* trimmed;
    } cases[] = {
        {"T:\\", "T:"},
        {"T:/", "T:"},
        {"T:", "T:"},
        {"C:\\\\", "C:"},
        {"Z:\\usr\\", "Z:\\usr"},
        {"Z:\\usr", "Z:\\usr"},
        {"\\\\?\\Z:\\tmp\\", "\\\\?\\Z:\\tmp"},
        {"\\\\?\\", "\\\\?\\"},
        {"\\\\server\\share\\", "\\\\server\\share"},
        {"/usr/", "/usr"},
        {"/", "/"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TextString path(c.path);
        TrimRootPath(&path);
        EXPECT_STREQ(path.Text(), c.trimmed);
    }
}

// ParentPath returns a new FilePath that the caller owns, or null. A folder directly under a drive
// root has no parent, yet "C:\\Data\\" with its trailing separator gives "C:".
TEST(PathOpsTest, ParentPath) {
    const struct {
        const char* path;
        const char* parent;  // null: none
    } cases[] = {
        {"C:\\Data\\Sub", "C:\\Data"},
        {"C:\\Data\\Sub\\", "C:\\Data"},
        {"C:\\Data\\", "C:"},
        {"C:\\Data", nullptr},
        {"C:\\", nullptr},
        {"", nullptr},
        {"C:/Data\\Sub", "C:/Data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::unique_ptr<FilePath> parent(ParentPath(TextString(c.path)));
        EXPECT_EQ(Text(parent.get()), c.parent ? c.parent : "<null>");
    }
}

// parent grows by "\\folder<n>" pieces until it reaches at least 3000 characters, so the expected
// parent is exactly the text before the final "\\last".
TEST(PathOpsTest, ParentOfAVeryLongPathIsNotCut) {
    // Past both MAX_PATH and the 1024-byte path buffers.
    std::string parent = "C:";
    while (parent.size() < 3000) parent += "\\folder" + std::to_string(parent.size());
    const std::string path = parent + "\\last";
    std::unique_ptr<FilePath> result(ParentPath(TextString(path.c_str())));
    EXPECT_EQ(Text(result.get()), parent);
}

// ChildPath always inserts '/', even after a trailing backslash ("C:\\/x"), but not after a
// trailing '/'. An empty parent gives "/x".
TEST(PathOpsTest, ChildPathJoinsWithASlash) {
    const struct {
        const char* path;
        const char* child;
    } cases[] = {
        {"C:\\Data", "C:\\Data/x"},
        {"C:\\", "C:\\/x"},
        {"C:/Data/", "C:/Data/x"},
        {"", "/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::unique_ptr<FilePath> child(ChildPath(TextString(c.path), "x"));
        EXPECT_EQ(Text(child.get()), c.child);
    }
}

// FileSize rewrites the path it is given in place, turning '/' into '\\', even when it finds no
// file and returns 0.
TEST(PathOpsTest, FileSizeTurnsSlashesIntoBackslashes) {
    TextString path("C:/Data/file.txt");
    EXPECT_EQ(FileSize(&path), 0);  // no such file here
    EXPECT_STREQ(path.Text(), "C:\\Data\\file.txt");

    TextString mixed("a/b\\c/");
    ToBackslashes(&mixed);
    EXPECT_STREQ(mixed.Text(), "a\\b\\c\\");
}

// A size of -1 marks a folder, whose FileSize is not checked. big.bin is 5 GiB + 7 bytes, above
// both 2^31 and 2^32. A missing entry, even one under a missing folder, gives size 0 and is not a
// folder.
TEST(PathOpsTest, FileSizeAndIsDirectoryOnRealEntries) {
    FixtureTree tree;
    tree.AddFolder("Sub");
    tree.AddFile("Sub/small.bin", 12345);
    tree.AddFile("empty", 0);
    tree.AddFile("big.bin", (uint64_t{5} << 30) + 7);  // past both 32-bit limits

    const struct {
        std::string path;
        int64_t size;
        bool folder;
    } cases[] = {
        {tree.Path("Sub/small.bin"), 12345, false},
        {tree.Path("empty"), 0, false},
        {tree.Path("big.bin"), (int64_t{5} << 30) + 7, false},
        {tree.Path("Sub"), -1, true},
        {tree.Root(), -1, true},
        {tree.Path("missing"), 0, false},
        {tree.Path("Sub/missing/deeper"), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TextString path(c.path.c_str());
        EXPECT_EQ(IsDirectory(path), c.folder);
        if (c.size >= 0) {
            EXPECT_EQ(FileSize(&path), c.size);
        }
    }
}

// ListDirectory skips every name starting with a dot, files and folders alike, and lists one level
// only. With its last argument true it keeps folders only.
TEST(PathOpsTest, ListDirectoryLeavesOutDotNames) {
    FixtureTree tree;
    tree.AddFolder(".git");
    tree.AddFile("a.txt", 3);
    tree.AddFile(".profile", 3);
    tree.AddFolder("Sub");
    tree.AddFile("Sub/inner.txt", 1);  // not listed: only the folder's own entries
    const TextString root(tree.Root().c_str());

    StringList all;
    ListDirectory(root, &all, false);
    EXPECT_EQ(Sorted(all), (std::vector<std::string>{"Sub", "a.txt"}));

    StringList folders;
    ListDirectory(root, &folders, true);
    EXPECT_EQ(Sorted(folders), (std::vector<std::string>{"Sub"}));

    // Appends to what the list holds; a missing folder adds nothing.
    ListDirectory(TextString(tree.Path("missing").c_str()), &folders, false);
    ListDirectory(TextString(tree.Path("Sub").c_str()), &folders, false);
    // "Sub" stays from the earlier listing and "inner.txt" comes from listing Sub, while the
    // missing folder added nothing.
    EXPECT_EQ(Sorted(folders), (std::vector<std::string>{"Sub", "inner.txt"}));
}

}  // namespace
