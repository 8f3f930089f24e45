// The largest files and the files by type of real scans, against what the
// test wrote: ties, a sparse file of 2^40 bytes, a file of two names, names
// with "%", control characters and escapes, last-write times; refreshed as a
// new scan; scans of parts merged into the whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/model/model_test_support.h"
#include "tests/support/fixture_tree.h"

#ifdef _WIN32
#include <windows.h>

#include "tests/support/wide_paths_win32.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

struct WrittenFile {
    std::string relative;  // "/"-separated, in the program's own text
    uint64_t bytes;
};

// The extension as the issue states it, written out apart from the model's.
std::string Extension(const std::string& relative) {
    const std::string name = relative.substr(relative.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return "";
    std::string extension = name.substr(dot + 1);
    for (char& c : extension) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    return extension;
}

struct ExpectedType {
    int64_t files = 0;
    uint64_t bytes = 0;
};

class ScanFilesDiskTest : public ModelTest {
protected:
    // A file made through the path the listing itself opens, so that a
    // name with an escape is made as the scan will read it.
    void Write(const WrittenFile& file) {
#ifdef _WIN32
        ASSERT_TRUE(
            made.AddFile(ScanPath(tree.Root(), file.relative), static_cast<int64_t>(file.bytes)))
            << file.relative;
#else
        tree.AddFile(file.relative, file.bytes);
#endif
        written.push_back(file);
    }

    void Scan(FolderNode* node, ScanTotals* scanned) {
        node->path.Assign(tree.Root().c_str());
        ScanAndSort(node, scanned);
    }

    // The written files, largest first, then by the program's path.
    std::vector<std::pair<uint64_t, std::string>> Largest() const {
        std::vector<std::pair<uint64_t, std::string>> files;
        for (const WrittenFile& file : written) {
            files.push_back({file.bytes, ScanPath(tree.Root(), file.relative)});
        }
        std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        if (files.size() > LargestFiles::kKept) files.resize(LargestFiles::kKept);
        return files;
    }

    std::map<std::string, ExpectedType> Types() const {
        std::map<std::string, ExpectedType> types;
        for (const WrittenFile& file : written) {
            ExpectedType& type = types[Extension(file.relative)];
            type.files += 1;
            type.bytes += file.bytes;
        }
        return types;
    }

    void ExpectWritten(const ScanFiles& files) {
        const std::vector<std::pair<uint64_t, std::string>> expected = Largest();
        const std::vector<LargeFile> kept = files.largest.Sorted();
        ASSERT_EQ(kept.size(), expected.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            ASSERT_EQ(kept[i].bytes, expected[i].first) << i;
            ASSERT_EQ(kept[i].path.Text(), expected[i].second) << i;
        }
        const std::map<std::string, ExpectedType> types = Types();
        const TypeSummary summary = files.types.Summary();
        ASSERT_EQ(summary.kept.size(), types.size());
        EXPECT_EQ(summary.otherTypes, 0);
        for (const TypeTotal& type : summary.kept) {
            SCOPED_TRACE(type.extension);
            ASSERT_EQ(types.count(type.extension), 1u);
            EXPECT_EQ(type.files, types.at(type.extension).files);
            EXPECT_EQ(type.bytes, types.at(type.extension).bytes);
        }
    }

    FixtureTree tree;
#ifdef _WIN32
    WidePaths made;  // removed before the tree
#endif
    std::vector<WrittenFile> written;
    FolderNode root;
    ScanTotals totals;
};

// More files than are kept, with the cut inside a run of equal sizes.
TEST_F(ScanFilesDiskTest, AwkwardFilesAgainstWhatWasWritten) {
    for (const char* folder : {"a", "b", "b/deep", "100% sure"}) tree.AddFolder(folder);
    for (int i = 0; i < 990; ++i) {
        Write({(i % 2 ? "a/f" : "b/deep/g") + std::to_string(i) + (i % 3 ? ".Bin" : ".txt"),
               uint64_t{2000} + static_cast<uint64_t>(i)});
    }
    for (int i = 0; i < 30; ++i) Write({"b/tie" + std::to_string(i) + ".TIE", 1500});
    const std::vector<WrittenFile> awkward = {
        {"100% sure/50%.PDF", 1500}, {"b/sparse.img", uint64_t{1} << 40},
        {"a/.profile", 1500},        {"a/Makefile", 1500},
        {"a/trailing.", 1500},
#ifdef _WIN32
        {"a/c<0001>x.Log", 1500},  // no Windows name holds it: handed up escaped
#else
        {"a/ctl\x01.Log", 1500},     {"a/lit<0041>.Txt", 1500},
#endif
    };
    for (const WrittenFile& file : awkward) Write(file);

    Scan(&root, &totals);

    uint64_t bytes = 0;
    for (const WrittenFile& file : written) bytes += file.bytes;
    EXPECT_EQ(root.Size(), static_cast<double>(bytes));
    ExpectWritten(totals.files);
}

// A file of two names counts its bytes once, under the name met first, and
// enters the largest files under that name alone; each name is a file of its
// type.
TEST_F(ScanFilesDiskTest, FileOfTwoNamesCountsOnce) {
    tree.AddFolder("x");
    tree.AddFolder("y");
    tree.AddFile("x/data.BIN", 5000);
#ifdef _WIN32
    ASSERT_TRUE(made.AddHardLink(tree.Path("y/again.bin"), tree.Path("x/data.BIN")));
#else
    ASSERT_EQ(link(tree.Path("x/data.BIN").c_str(), tree.Path("y/again.bin").c_str()), 0);
#endif
    tree.AddFile("y/small.bin", 7);

    Scan(&root, &totals);

    const std::vector<LargeFile> kept = totals.files.largest.Sorted();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].bytes, 5000u);
    EXPECT_TRUE(kept[0].path.Text() == ScanPath(tree.Root(), "x/data.BIN") ||
                kept[0].path.Text() == ScanPath(tree.Root(), "y/again.bin"))
        << kept[0].path.Text();
    EXPECT_EQ(kept[1].path.Text(), ScanPath(tree.Root(), "y/small.bin"));
    const TypeSummary types = totals.files.types.Summary();
    ASSERT_EQ(types.kept.size(), 1u);
    EXPECT_EQ(types.kept[0].extension, "bin");
    EXPECT_EQ(types.kept[0].files, 3);
    EXPECT_EQ(types.kept[0].bytes, 5007u);
}

// The listing's last write, as a Windows file time, in both builds.
TEST_F(ScanFilesDiskTest, LastWriteTimeIsTheFiles) {
    tree.AddFile("dated.bin", 10);
    // 2001-09-09 01:46:40 UTC and a half: 10^9 s after 1970.
    constexpr int64_t kExpected = (1000000000LL + 11644473600LL) * 10000000LL + 5000000;
#ifdef _WIN32
    HANDLE file = CreateFileA(tree.Path("dated.bin").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME time{static_cast<DWORD>(kExpected & 0xFFFFFFFF), static_cast<DWORD>(kExpected >> 32)};
    const BOOL set = SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
    ASSERT_TRUE(set);
#else
    const struct timespec times[2] = {{1000000000, 500000000}, {1000000000, 500000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, tree.Path("dated.bin").c_str(), times, 0), 0);
#endif
    Scan(&root, &totals);
    const std::vector<LargeFile> kept = totals.files.largest.Sorted();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].modified, kExpected);
}

// A refresh lists every file again: what it keeps equals a new scan's.
TEST_F(ScanFilesDiskTest, RefreshKeepsWhatANewScanKeeps) {
    tree.AddFolder("keep");
    tree.AddFolder("gone");
    tree.AddFile("keep/big.iso", 900000);
    tree.AddFile("keep/small.txt", 10);
    tree.AddFile("gone/old.LOG", 500000);
    Scan(&root, &totals);
    ASSERT_EQ(totals.files.largest.Sorted().front().bytes, 900000u);

    tree.Remove("keep/big.iso");
    tree.Remove("gone");
    tree.AddFolder("new");
    tree.AddFile("new/video.mkv", 700000);
    tree.AddFile("keep/small.txt", 20);
    double runningTotal = 0.0;
    RefreshAsAScan(&root, &runningTotal, 0.0, &totals);

    FolderNode fresh;
    ScanTotals freshTotals;
    Scan(&fresh, &freshTotals);
    const std::vector<LargeFile> refreshed = totals.files.largest.Sorted();
    const std::vector<LargeFile> scanned = freshTotals.files.largest.Sorted();
    ASSERT_EQ(refreshed.size(), 2u);
    ASSERT_EQ(scanned.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(refreshed[i].bytes, scanned[i].bytes);
        EXPECT_STREQ(refreshed[i].path.Text(), scanned[i].path.Text());
    }
    EXPECT_EQ(refreshed[0].path.Text(), ScanPath(tree.Root(), "new/video.mkv"));
    const TypeSummary types = totals.files.types.Summary();
    ASSERT_EQ(types.kept.size(), 2u);
    EXPECT_EQ(types.kept[0].extension, "mkv");
    EXPECT_EQ(types.kept[1].extension, "txt");
    EXPECT_EQ(types.kept[1].bytes, 20u);
}

// Each folder below the root scanned as a part of its own, the parts merged
// in another order: the whole scan's files and types, exactly.
TEST_F(ScanFilesDiskTest, ScansOfPartsMergeIntoTheWhole) {
    std::mt19937 random(5);
    const char* const extensions[] = {".a", ".B", ".c", "", ".dat"};
    const char* const parts[] = {"p0", "p1", "p2"};
    for (const char* part : parts) {
        tree.AddFolder(part);
        tree.AddFolder(std::string(part) + "/sub");
    }
    for (int i = 0; i < 1200; ++i) {
        const std::string folder =
            std::string(parts[random() % 3]) + (random() % 2 ? "/sub/" : "/");
        Write({folder + "n" + std::to_string(i) + extensions[random() % 5], (random() % 40) * 100});
    }
    Scan(&root, &totals);
    ExpectWritten(totals.files);

    ScanFiles merged;
    for (int i : {2, 0, 1}) {
        FolderNode part;
        ScanTotals partTotals;
        part.path.Assign(ScanPath(tree.Root(), parts[i]).c_str());
        ScanAndSort(&part, &partTotals);
        merged.Merge(partTotals.files);
    }
    ExpectWritten(merged);
}

}  // namespace
