// Folders past MAX_PATH and names that the program's text only escapes:
// "Show files" reads kinds and sizes from the listing alone, and where a file
// system refuses to list by file id the listing falls back to the other ways
// and counts every name of a file.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/folder_listing.h"
#include "model/enumeration.h"
#include "model/folder_files.h"
#include "model_test_support.h"
#include "platform/folder_search.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/wide_paths_win32.h"

namespace {

class WidePathsTest : public ModelTest {
protected:
    void SetUp() override {
        deep = LongFolderPath(tree.Root());
        ASSERT_GT(deep.size(), static_cast<size_t>(MAX_PATH));
        ASSERT_TRUE(made.AddFolder(tree.Root() + "\\" + std::string(150, 'l')));
        ASSERT_TRUE(made.AddFolder(deep));
        ASSERT_TRUE(made.AddFile(deep + "\\big.bin", 3000));
        // No Windows name holds a control character: handed up escaped, and
        // opened under Wine by its Linux path.
        ASSERT_TRUE(made.AddFile(deep + "\\c<0001>x.bin", 700));
        ASSERT_TRUE(made.AddFolder(deep + "\\sub"));
        ASSERT_TRUE(made.AddFile(deep + "\\sub\\inner.bin", 50));
    }

    FixtureTree tree;
    WidePaths made;  // removed before the tree
    std::string deep;
    FolderNode root;
    ScanTotals totals;
};

TEST_F(WidePathsTest, ShowFilesTakesKindAndSizeFromTheListing) {
    root.path.Assign(deep.c_str());
    ScanAndSort(&root, &totals);
    ASSERT_EQ(root.Size(), 3750.0);
    ASSERT_EQ(root.fileCount, 2);

    ShowFiles(root);

    const struct {
        const char* name;
        NodeKind kind;
        double size;
    } expected[] = {{"sub", NodeKind::Folder, 50},
                    {"big.bin", NodeKind::File, 3000},
                    {"c<0001>x.bin", NodeKind::File, 700}};
    ASSERT_EQ(root.ChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        const FolderNode* child = root.ChildAt(i);
        EXPECT_STREQ(child->DisplayName(), expected[i].name);
        EXPECT_EQ(child->Kind(), expected[i].kind);
        EXPECT_EQ(child->Size(), expected[i].size);
        EXPECT_EQ(std::string(child->path.Text()), deep + "\\" + expected[i].name);
    }
    EXPECT_TRUE(ChildrenTile(root, true));
}

// Plays a file system that refuses to list by file id, and, in the second
// mode, by the entries' full information too.
int refusedLevels = 0;
std::vector<FILE_INFO_BY_HANDLE_CLASS> asked;

BOOL WINAPI RefusingDirectoryInfo(HANDLE folder, FILE_INFO_BY_HANDLE_CLASS infoClass, LPVOID out,
                                  DWORD bytes) {
    asked.push_back(infoClass);
    const bool byId =
        infoClass == FileIdBothDirectoryInfo || infoClass == FileIdBothDirectoryRestartInfo;
    const bool full =
        infoClass == FileFullDirectoryInfo || infoClass == FileFullDirectoryRestartInfo;
    if ((byId && refusedLevels >= 1) || (full && refusedLevels >= 2)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return GetFileInformationByHandleEx(folder, infoClass, out, bytes);
}

struct Listed {
    std::string name;
    bool folder;
    double size;
    bool identified;
    bool operator==(const Listed& o) const {
        return name == o.name && folder == o.folder && size == o.size && identified == o.identified;
    }
};

std::vector<Listed> ListAll(const std::string& folder) {
    std::vector<Listed> found;
    StartNewDescent();
    FolderListing listing{TextString(folder.c_str())};
    while (listing.Next()) {
        if (listing.IsSelfOrParent()) continue;
        uint64_t device = 0;
        uint64_t inode = 0;
        found.push_back({listing.Name(), listing.IsFolder(), listing.Size(),
                         listing.IsLinkedFile(&device, &inode)});
    }
    std::sort(found.begin(), found.end(),
              [](const Listed& a, const Listed& b) { return a.name < b.name; });
    return found;
}

TEST_F(WidePathsTest, RefusedListingByIdFallsBackAndCountsEveryName) {
    ASSERT_TRUE(made.AddHardLink(deep + "\\twin.bin", deep + "\\big.bin"));
    const struct {
        int refused;
        FILE_INFO_BY_HANDLE_CLASS lastAsked;
        bool identified;
        double bytes;  // a file of two names counted once only by its id
    } modes[] = {{0, FileIdBothDirectoryInfo, true, 3750},
                 {1, FileFullDirectoryInfo, false, 6750},
                 {2, FileFullDirectoryRestartInfo, false, 6750}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.refused);
        refusedLevels = mode.refused;
        asked.clear();
        SetDirectoryInfoFunction(RefusingDirectoryInfo);
        const std::vector<Listed> listed = ListAll(deep);
        FolderNode scanned;
        scanned.path.Assign(deep.c_str());
        ScanTotals scanTotals;
        StartNewDescent();
        ScanAndSort(&scanned, &scanTotals);
        SetDirectoryInfoFunction(nullptr);

        const bool id = mode.identified;
        const std::vector<Listed> expected = {{"big.bin", false, 3000, id},
                                              {"c<0001>x.bin", false, 700, id},
                                              {"sub", true, 0, false},
                                              {"twin.bin", false, 3000, id}};
        EXPECT_EQ(listed, expected);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back(), mode.lastAsked);
        EXPECT_EQ(scanned.Size(), mode.bytes);
        EXPECT_EQ(scanTotals.totalFiles, 4);
        EXPECT_EQ(scanTotals.totalFolders, 1);
        EXPECT_TRUE(ChildrenTile(scanned, true));
    }
}

}  // namespace
