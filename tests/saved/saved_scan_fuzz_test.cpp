// Mutated saved scans: every one is either loaded whole and sound or refused
// with one line that names a line of the file, never a crash or a partial
// tree (the host build runs this under AddressSanitizer).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/enumeration.h"
#include "saved/saved_scan.h"
#include "tests/model/file_bytes.h"
#include "tests/model/memory_tree.h"
#include "tests/model/model_test_support.h"
#include "tests/support/fixture_tree.h"

namespace {

constexpr int kMutants = 3000;

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start + 1));
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// One random change of the kinds that damage files: bytes flipped or
// replaced, cut out or repeated, lines lost, doubled or swapped, the end cut
// off. Only the generator's raw output is used, so every platform sees the
// same mutants.
std::string Mutate(const std::string& text, std::mt19937& random) {
    static const char kTokens[] = "{}[]\":,-.0123456789e%\\\n\r \x80\xFF";
    const auto below = [&](size_t n) { return n == 0 ? 0 : static_cast<size_t>(random() % n); };
    std::string out = text;
    const size_t at = below(out.size());
    std::vector<std::string> lines = SplitLines(out);
    switch (random() % 8) {
        case 0:
            out[at] = static_cast<char>(out[at] ^ (1u << (random() % 8)));
            break;
        case 1:
            out[at] = kTokens[below(sizeof kTokens - 1)];
            break;
        case 2:
            out.erase(at, 1 + below(24));
            break;
        case 3:
            out.insert(at, out.substr(at, 1 + below(24)));
            break;
        case 4:
            out.resize(at);
            break;
        case 5:
            lines.erase(lines.begin() + below(lines.size()));
            out = "";
            for (const std::string& line : lines) out += line;
            break;
        case 6:
            lines.insert(lines.begin() + below(lines.size()), lines[below(lines.size())]);
            out = "";
            for (const std::string& line : lines) out += line;
            break;
        default:
            std::swap(lines[below(lines.size())], lines[below(lines.size())]);
            out = "";
            for (const std::string& line : lines) out += line;
            break;
    }
    return out;
}

// The header's "bytes" as the reader takes it (the last one given), when
// the mutant's header still writes it plainly.
bool HeaderBytes(const std::string& text, uint64_t* bytes) {
    const std::string header = text.substr(0, text.find('\n'));
    const size_t at = header.rfind("\"bytes\":");
    if (at == std::string::npos) return false;
    const char* digits = header.c_str() + at + strlen("\"bytes\":");
    if (*digits < '0' || *digits > '9') return false;
    *bytes = strtoull(digits, nullptr, 10);
    return true;
}

// The folders' own bytes, summed exactly.
uint64_t SumOfFolders(const FolderNode& node) {
    uint64_t sum = static_cast<uint64_t>(node.filesSize);
    for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) sum += SumOfFolders(*child);
    return sum;
}

int64_t CountLines(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n') + (text.empty() || text.back() != '\n');
}

class SavedScanFuzzTest : public ModelTest {
protected:
    FixtureTree scratch;
};

TEST_F(SavedScanFuzzTest, MutatedFilesLoadSoundlyOrAreRefused) {
    FolderNode original;
    BuildTree(&original, "C:\\data",
              {{0, "", 3, 1000},
               {1, "caf\xE9", 1, 5000000000.0},
               {2, "100% \"done\"", 2, 12},
               {3, "two\nlines\t%41", 0, 0},
               {4, "\x80\xFF", 7, 4096},
               {2, "\xC3\xA9t\xC3\xA9", 1, 1},
               {1, "b", 0, 0},
               {1, "c", 40, 123456789},
               {2, "d", 1, 2},
               {3, "e", 1, 3},
               {4, "f", 1, 4},
               {5, "g", 1, 5},
               {2, "h", 9, 99}});
    const std::string file = scratch.Path("scan.jsonl");
    std::string reason;
    ASSERT_TRUE(SaveScan(original, file.c_str(), &reason)) << reason;
    const std::string sound = ReadFile(file);

    std::mt19937 random(20240611);
    int loaded = 0;
    for (int i = 0; i < kMutants; ++i) {
        const std::string mutant = Mutate(sound, random);
        SCOPED_TRACE("mutant " + std::to_string(i) + ":\n" + mutant);
        WriteFile(file, mutant);
        FolderNode root;
        ScanTotals totals;
        LoadFailure failure;
        if (!LoadScan(file.c_str(), &root, &totals, &failure)) {
            ASSERT_FALSE(failure.unreadable);
            ASSERT_FALSE(failure.notRegular);
            ASSERT_GE(failure.line, 1);
            ASSERT_LE(failure.line, CountLines(mutant) + 1);
            ASSERT_FALSE(failure.reason.empty());
            ASSERT_EQ(failure.reason.find_first_of("\r\n"), std::string::npos);
            ASSERT_EQ(root.ChildCount(), 0);
            ASSERT_EQ(root.path.Length(), 0u);
            continue;
        }
        ++loaded;
        // A tree the scan could have made: totals that count it, children
        // that tile their parents, and a second round trip that keeps it.
        ScanTotals counted;
        RecountTotals(root, &counted);
        ASSERT_EQ(totals.totalFiles, counted.totalFiles);
        ASSERT_EQ(totals.totalFolders, counted.totalFolders);
        ASSERT_TRUE(ChildrenTile(root, true));
        uint64_t headerBytes = 0;
        if (HeaderBytes(mutant, &headerBytes)) {
            ASSERT_EQ(SumOfFolders(root), headerBytes);
        }
        const std::string again = scratch.Path("again.jsonl");
        ASSERT_TRUE(SaveScan(root, again.c_str(), &reason)) << reason;
        FolderNode reloaded;
        ASSERT_TRUE(LoadScan(again.c_str(), &reloaded, &totals, &failure)) << failure.reason;
        ASSERT_TRUE(SameTree(root, reloaded));
    }
    // Both outcomes happen: some changes (a name's letter, a line's end) are harmless.
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, kMutants);
    RecordProperty("Loaded", loaded);
}

}  // namespace
