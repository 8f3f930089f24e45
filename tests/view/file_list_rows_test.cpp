// The largest-files list's order by each column and its type filter.
#include "view/file_list_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Only the path, byte count and modified stamp are set, so the sorts and the filter below can
// depend on nothing else in a row.
LargeFile File(const char* path, uint64_t bytes, int64_t modified) {
    LargeFile file;
    file.path = TextString(path);
    file.bytes = bytes;
    file.modified = modified;
    return file;
}

// Reduces rows to their path text in order, so one EXPECT_EQ compares a whole order and a failure
// prints both lists.
std::vector<std::string> Paths(const std::vector<LargeFile>& rows) {
    std::vector<std::string> paths;
    for (const LargeFile& row : rows) paths.push_back(row.path.Text());
    return paths;
}

// Two 300-byte rows (z.ISO, y.txt) and two rows modified at 9 (y.txt, README) give ties on size
// and on modified, and w.iso's name is split off by "/" instead of "\".
std::vector<LargeFile> Sample() {
    std::vector<LargeFile> files;
    files.push_back(File("C:\\b\\z.ISO", 300, 5));
    files.push_back(File("C:\\a\\y.txt", 300, 9));
    files.push_back(File("C:\\c\\x.log", 1000, 1));
    files.push_back(File("C:\\a\\README", 2, 9));
    files.push_back(File("C:\\c/w.iso", 40, 3));
    return files;
}

TEST(FileListRowsTest, SortsByEachColumnWithTheListOrderForTies) {
    struct Case {
        FileColumn column;
        bool ascending;
        std::vector<std::string> want;
    };
    // Ties on name, folder or modified fall back to size, largest first: by Modified, y.txt (300
    // bytes) stays ahead of README (2 bytes), and in folder C:\c x.log (1000) precedes w.iso (40).
    const Case cases[] = {
        // Equal sizes go by path both ways: the list's own order breaks ties.
        {FileColumn::Size,
         false,
         {"C:\\c\\x.log", "C:\\a\\y.txt", "C:\\b\\z.ISO", "C:\\c/w.iso", "C:\\a\\README"}},
        {FileColumn::Size,
         true,
         {"C:\\a\\README", "C:\\c/w.iso", "C:\\a\\y.txt", "C:\\b\\z.ISO", "C:\\c\\x.log"}},
        // "/" splits names as "\" does.
        {FileColumn::Name,
         true,
         {"C:\\a\\README", "C:\\c/w.iso", "C:\\c\\x.log", "C:\\a\\y.txt", "C:\\b\\z.ISO"}},
        {FileColumn::Folder,
         true,
         {"C:\\a\\y.txt", "C:\\a\\README", "C:\\b\\z.ISO", "C:\\c\\x.log", "C:\\c/w.iso"}},
        {FileColumn::Modified,
         false,
         {"C:\\a\\y.txt", "C:\\a\\README", "C:\\b\\z.ISO", "C:\\c/w.iso", "C:\\c\\x.log"}},
    };
    // Each case sorts a fresh copy of Sample, so no case starts from another's order; the column
    // and direction go into the failure message.
    for (const Case& c : cases) {
        std::vector<LargeFile> rows = Sample();
        SortFileRows(&rows, c.column, c.ascending);
        EXPECT_EQ(Paths(rows), c.want) << static_cast<int>(c.column) << " " << c.ascending;
    }
}

// Names and folders as Explorer orders them: case aside, so "Zed" comes after
// "b.txt"; names equal but for case keep the list's order both ways.
TEST(FileListRowsTest, NamesAndFoldersSortWithoutTheirCase) {
    // Three names sit in the root, so their folder part is the same "C:", and apple and Apple
    // differ only by case.
    const std::vector<LargeFile> files = {File("C:\\b.txt", 1, 0),    File("C:\\Apple", 5, 0),
                                          File("C:\\d\\apple", 9, 0), File("C:\\Zed", 3, 0),
                                          File("C:\\X\\m", 2, 0),     File("C:\\a\\n", 4, 0)};
    std::vector<LargeFile> rows = files;
    SortFileRows(&rows, FileColumn::Name, true);
    EXPECT_EQ(Paths(rows), (std::vector<std::string>{"C:\\d\\apple", "C:\\Apple", "C:\\b.txt",
                                                     "C:\\X\\m", "C:\\a\\n", "C:\\Zed"}));
    // Descending reverses the names but not the tie: apple (9 bytes) still precedes Apple (5
    // bytes).
    SortFileRows(&rows, FileColumn::Name, false);
    EXPECT_EQ(Paths(rows), (std::vector<std::string>{"C:\\Zed", "C:\\a\\n", "C:\\X\\m", "C:\\b.txt",
                                                     "C:\\d\\apple", "C:\\Apple"}));
    // Reset to the unsorted list. Apple, Zed and b.txt share folder "C:" and so go by size (5, 3,
    // 1), then C:\a, C:\d and C:\X follow without regard to case.
    rows = files;
    SortFileRows(&rows, FileColumn::Folder, true);
    EXPECT_EQ(Paths(rows), (std::vector<std::string>{"C:\\Apple", "C:\\Zed", "C:\\b.txt",
                                                     "C:\\a\\n", "C:\\d\\apple", "C:\\X\\m"}));
}

// "iso" matches the upper-case .ISO too; the empty type takes rows with no extension, including a
// trailing dot and a dot found only in the folder; kept rows stay in input order.
TEST(FileListRowsTest, TypeFilterMatchesTheTypesTable) {
    std::vector<LargeFile> files = Sample();
    files.push_back(File("C:\\d.iso\\plain", 7, 0));  // a dot in the folder only
    files.push_back(File("C:\\d\\ends.", 6, 0));
    EXPECT_EQ(Paths(FilesOfType(files, "iso")),
              (std::vector<std::string>{"C:\\b\\z.ISO", "C:\\c/w.iso"}));
    EXPECT_EQ(Paths(FilesOfType(files, "")),
              (std::vector<std::string>{"C:\\a\\README", "C:\\d.iso\\plain", "C:\\d\\ends."}));
    EXPECT_TRUE(FilesOfType(files, "mp4").empty());
}

// Splits at the last "\" or "/", the folder dropping that separator; a path with neither is all
// name and an empty folder.
TEST(FileListRowsTest, NameAndFolderParts) {
    EXPECT_EQ(NamePart(TextString("C:\\a\\b.txt")), "b.txt");
    EXPECT_EQ(FolderPart(TextString("C:\\a\\b.txt")), "C:\\a");
    EXPECT_EQ(NamePart(TextString("/usr/x")), "x");
    EXPECT_EQ(FolderPart(TextString("/usr/x")), "/usr");
    EXPECT_EQ(NamePart(TextString("plain")), "plain");
    EXPECT_EQ(FolderPart(TextString("plain")), "");
}

}  // namespace
