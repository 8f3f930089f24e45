// A scan of a large generated tree, checked figure by figure against what the
// generator wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/folder_files.h"
#include "model_test_support.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/recording_status.h"
#include "tests/support/tree_generator.h"

namespace {

// The tree is generated and written once for the whole suite because writing it is slow; each test
// scans it into its own root and totals.
class GeneratedTreeTest : public ModelTest {
protected:
    static void SetUpTestSuite() {
        generated = new GeneratedTree(TreeShape{});
        fixture = new FixtureTree;
        // The write is timed only to report it in the shape test.
        const auto start = std::chrono::steady_clock::now();
        generated->WriteTo(fixture);
        writeSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    static void TearDownTestSuite() {
        delete fixture;
        delete generated;
        fixture = nullptr;
        generated = nullptr;
    }

    // The generator's relative path of a node below the fixture root.
    static std::string Relative(const FolderNode& node) {
        // The scanned path without the root and its separator, with backslashes turned to slashes:
        // root R and path R\a\b give "a/b".
        std::string path = node.path.Text();
        const std::string& root = fixture->Root();
        // The root itself maps to "", the generator's key for the top folder.
        if (path.size() <= root.size()) return std::string();
        path.erase(0, root.size() + 1);
        for (char& c : path) c = c == '\\' ? '/' : c;
        return path;
    }

    static GeneratedTree* generated;
    static FixtureTree* fixture;
    static double writeSeconds;

    FolderNode root;
    ScanTotals totals;
};

GeneratedTree* GeneratedTreeTest::generated = nullptr;
FixtureTree* GeneratedTreeTest::fixture = nullptr;
double GeneratedTreeTest::writeSeconds = 0.0;

TEST_F(GeneratedTreeTest, ShapeIsRealistic) {
    EXPECT_EQ(generated->Folders().size(), 2000u);
    EXPECT_EQ(generated->Files().size(), 20000u);
    EXPECT_EQ(generated->MaxDepth(), 8);
    // 4 << 30 is 4 GiB.
    EXPECT_GT(generated->TotalBytes(), uint64_t{4} << 30);  // the large sparse files
    const std::map<std::string, int> counts = generated->DirectFileCounts();
    int most = 0;
    int empty = 0;
    for (const auto& entry : counts) {
        most = std::max(most, entry.second);
        empty += entry.second == 0 ? 1 : 0;
    }
    EXPECT_GE(most, 100);  // some crowded folders
    EXPECT_GT(empty, 0);   // and some without files
    // The same seed gives the same tree.
    const GeneratedTree again{TreeShape{}};
    EXPECT_EQ(again.Files().back().relative, generated->Files().back().relative);
    EXPECT_EQ(again.TotalBytes(), generated->TotalBytes());
    RecordProperty("WriteSeconds", std::to_string(writeSeconds));
    std::printf("writing the tree took %.1f s\n", writeSeconds);
}

TEST_F(GeneratedTreeTest, EveryFigureMatchesTheGenerator) {
    const std::map<std::string, uint64_t> bytes = generated->SubtreeBytes();
    const std::map<std::string, int> fileCounts = generated->DirectFileCounts();
    root.path.Assign(fixture->Root().c_str());
    // The reference size set here must come back unchanged in the last progress report.
    totals.referenceSize = static_cast<double>(generated->TotalBytes());
    RecordingScan status;
    totals.control.reports.SetObserver(&status);

    EXPECT_EQ(ScanAndSort(&root, &totals), static_cast<double>(generated->TotalBytes()));

    EXPECT_EQ(root.Size(), static_cast<double>(generated->TotalBytes()));
    EXPECT_EQ(totals.totalFiles, 20000);
    EXPECT_EQ(totals.totalFolders, 2000);
    // 2000 folders plus the root make 2001 reports.
    ASSERT_EQ(status.progress.size(), 2001u);  // one report per folder, the root's last
    const ScanProgress& last = status.progress.back();
    EXPECT_EQ(last.bytes, static_cast<double>(generated->TotalBytes()));
    EXPECT_EQ(last.referenceSize, totals.referenceSize);
    EXPECT_EQ(last.files, 20000);
    EXPECT_EQ(last.folders, 2000);

    int visited = 0;
    std::function<void(const FolderNode&)> check = [&](const FolderNode& node) {
        ++visited;
        const std::string relative = Relative(node);
        SCOPED_TRACE(relative);
        const auto expected = bytes.find(relative);
        ASSERT_NE(expected, bytes.end()) << "not written by the generator";
        EXPECT_EQ(node.Size(), static_cast<double>(expected->second));
        EXPECT_EQ(node.fileCount, fileCounts.at(relative));
        EXPECT_TRUE(ChildrenTile(node, false));
        // Files are not shown yet, so every child is a folder; sizes are compared as float, so
        // children whose sizes differ by less than float rounding pass in either order.
        for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) {
            EXPECT_EQ(child->Kind(), NodeKind::Folder);
            if (i > 0) {
                EXPECT_GE(static_cast<float>(node.ChildAt(i - 1)->Size()),
                          static_cast<float>(child->Size()));
            }
            check(*child);
        }
    };
    check(root);
    EXPECT_EQ(visited, 2001);
}

TEST_F(GeneratedTreeTest, ShownFilesAreTheVisibleOnesOfEachFolder) {
    // What each folder should show: its files whose names do not start with ".".
    std::map<std::string, int> shown;
    std::map<std::string, uint64_t> shownBytes;
    for (const GeneratedFile& file : generated->Files()) {
        const std::string folder = ParentOf(file.relative);
        // A file at the top has no folder part, so the whole relative path is its name.
        const std::string name = file.relative.substr(folder.empty() ? 0 : folder.size() + 1);
        if (name[0] == '.') continue;
        shown[folder] += 1;
        shownBytes[folder] += file.size;
    }
    root.path.Assign(fixture->Root().c_str());
    ScanAndSort(&root, &totals);

    int checked = 0;
    std::function<void(FolderNode*)> showAll = [&](FolderNode* node) {
        // Below first: showing the files re-sorts this node's children block.
        for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) showAll(child);
        // The folder count is taken before showing files, so every file child must come after all
        // the folder children.
        const int folders = node->ChildCount();
        ShowFiles(*node);
        const std::string relative = Relative(*node);
        SCOPED_TRACE(relative);
        double fileBytes = 0.0;
        int files = 0;
        for (int32_t i = 0; const FolderNode* child = node->ChildAt(i); ++i) {
            const bool isFile = child->Kind() == NodeKind::File;
            EXPECT_EQ(isFile, i >= folders) << "at " << i;
            if (isFile) {
                ++files;
                fileBytes += child->Size();
            }
        }
        EXPECT_EQ(files, shown[relative]);
        // The shown files' bytes must add up exactly to what the generator wrote for the visible
        // files.
        EXPECT_EQ(fileBytes, static_cast<double>(shownBytes[relative]));
        EXPECT_TRUE(ChildrenTile(*node, false));
        ++checked;
    };
    showAll(&root);
    EXPECT_EQ(checked, 2001);
}

// The largest files and the types against every file the generator wrote.
TEST_F(GeneratedTreeTest, LargestFilesAndTypesMatchTheGenerator) {
    // Every file ranked by size, largest first, with ties broken by path in ascending order; the
    // kept list must equal the head of this ranking.
    std::vector<std::pair<uint64_t, std::string>> expected;
    std::map<std::string, std::pair<int64_t, uint64_t>> types;
    for (const GeneratedFile& file : generated->Files()) {
        expected.push_back({file.size, ScanPath(fixture->Root(), file.relative)});
        // When there is no slash, find_last_of gives npos and adding 1 gives 0, so the whole path
        // is the name.
        const std::string name = file.relative.substr(file.relative.find_last_of('/') + 1);
        const size_t dot = name.find_last_of('.');
        std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
        // Extensions are folded to ASCII lower case: "TXT" counts as "txt", and a name with no dot
        // counts as "".
        for (char& c : extension) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
        types[extension].first += 1;
        types[extension].second += file.size;
    }
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    root.path.Assign(fixture->Root().c_str());
    ScanAndSort(&root, &totals);

    const std::vector<LargeFile> kept = totals.files.largest.Sorted();
    // The generated tree has enough files to fill the whole kept list.
    ASSERT_EQ(kept.size(), LargestFiles::kKept);
    for (size_t i = 0; i < kept.size(); ++i) {
        ASSERT_EQ(kept[i].bytes, expected[i].first) << i;
        ASSERT_EQ(kept[i].path.Text(), expected[i].second) << i;
    }
    const TypeSummary summary = totals.files.types.Summary();
    // The summary must keep one entry for each distinct extension, with its count and bytes.
    ASSERT_EQ(summary.kept.size(), types.size());
    for (const TypeTotal& type : summary.kept) {
        SCOPED_TRACE(type.extension);
        ASSERT_EQ(types.count(type.extension), 1u);
        EXPECT_EQ(type.files, types[type.extension].first);
        EXPECT_EQ(type.bytes, types[type.extension].second);
    }
}

}  // namespace
