// The scan document with several listing threads: the tree of a scan on one,
// progress that only rises at the window's pace, cancels at any moment and a
// refresh of a tree that threads built. The ThreadSanitizer build runs it.
#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/layout.h"
#include "scan_test_support.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/tree_generator.h"

namespace {

using namespace scan_test;

// The figures of a progress line, separators dropped: percent, files, folders.
struct Progress {
    long percent = -1;
    long files = -1;
    long folders = -1;
};

Progress ReadProgress(const std::string& text) {
    Progress progress;
    long* fields[] = {&progress.percent, &progress.files, &progress.folders};
    int field = -1;
    bool inNumber = false;
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        if (digit && !inNumber) {
            if (++field == 3) break;
            *fields[field] = 0;
        }
        if (digit) *fields[field] = *fields[field] * 10 + (c - '0');
        // "1,234" and a size's "1.96" are one figure each.
        inNumber = digit || (inNumber && (c == ',' || c == '.'));
    }
    return progress;
}

// The bytes a line without a percentage shows ("950 mb", "1.4 gb"), which a
// folder without a known size counts up in.
double ShownBytes(const std::string& text) {
    std::string plain;
    for (char c : text) {
        if (c != ',') plain += c;
    }
    double amount = 0.0;
    char unit[3] = {};
    if (std::sscanf(plain.c_str(), " %lf %2[a-zA-Z]", &amount, unit) != 2) return -1.0;
    double scale = 1.0;
    for (const char* step : {"kb", "mb", "gb", "tb"}) {
        scale *= 1024.0;
        if (strcasecmp(unit, step) == 0) return amount * scale;
    }
    return amount;
}

// Each figure of each scan line at least the one before it.
testing::AssertionResult RisesOnly(const std::vector<std::string>& texts) {
    Progress last{0, 0, 0};
    double lastBytes = 0.0;
    for (const std::string& text : texts) {
        if (!IsScanLine(text)) continue;
        Progress now = ReadProgress(text);
        if (text.find('%') == std::string::npos) {
            const double bytes = ShownBytes(text);
            if (bytes < lastBytes) {
                return testing::AssertionFailure() << "\"" << text << "\" after more bytes";
            }
            lastBytes = bytes;
            now.percent = last.percent;
        }
        if (now.percent < last.percent || now.files < last.files || now.folders < last.folders) {
            return testing::AssertionFailure() << "\"" << text << "\" after a larger line";
        }
        last = now;
    }
    return testing::AssertionSuccess();
}

// Every folder by path with its own files and its subtree's size, and the
// order of each folder's children as the map lays them out.
void Describe(const FolderNode& node, std::vector<std::string>* lines) {
    lines->push_back(std::string(node.path.Text()) + " " + std::to_string(node.fileCount) + " " +
                     std::to_string(node.filesSize) + " " + std::to_string(node.Size()) + " " +
                     std::to_string(node.position));
    for (int32_t i = 0; FolderNode* child = node.ChildAt(i); ++i) Describe(*child, lines);
}

std::vector<std::string> DescribeTree(DiskDocument& document) {
    std::vector<std::string> lines;
    TreeLock tree = document.TakeTree();
    if (document.Root()) Describe(*document.Root(), &lines);
    return lines;
}

std::vector<std::string> ScanOnce(const std::string& path, int threads) {
    DiskDocument document;
    document.SetScanObserver(StatusTexts());
    document.SetScanThreads(threads);
    document.StartScan(path.c_str());
    EXPECT_TRUE(WaitForScans(document));
    return DescribeTree(document);
}

class ParallelDocumentTest : public ScanTest {
protected:
    static void SetUpTestSuite() {
        TreeShape shape;
#ifdef _WIN32
        shape.folders = 600;  // Wine writes slowly
        shape.files = 4000;
#endif
        generated = new GeneratedTree(shape);
        fixture = new FixtureTree;
        generated->WriteTo(fixture);
    }
    static void TearDownTestSuite() {
        delete fixture;
        delete generated;
    }

    static GeneratedTree* generated;
    static FixtureTree* fixture;
};

GeneratedTree* ParallelDocumentTest::generated = nullptr;
FixtureTree* ParallelDocumentTest::fixture = nullptr;

TEST_F(ParallelDocumentTest, SameTreeAndRisingProgressAtTheWindowsPace) {
    const std::vector<std::string> oneThread = ScanOnce(fixture->Root(), 1);
    RecordingSink sink;
    ScopedSink installed(&sink);
    DiskDocument document;
    document.SetScanObserver(StatusTexts());
    document.SetScanThreads(4);
    const auto start = std::chrono::steady_clock::now();
    document.StartScan(fixture->Root().c_str());
    ASSERT_TRUE(WaitForScans(document));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_EQ(DescribeTree(document), oneThread);
    const std::vector<std::string> texts = sink.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_TRUE(RisesOnly(texts));
    const Progress last = ReadProgress(texts.back());
    EXPECT_EQ(last.percent, 100);
    EXPECT_EQ(last.files, static_cast<long>(generated->Files().size()));
    EXPECT_EQ(last.folders, static_cast<long>(generated->Folders().size()));
    // The path, ten a second, the last progress line and the completion.
    EXPECT_LE(texts.size(), static_cast<size_t>(seconds * 10.0) + 3);
}

// Cancels at random moments: each ends with the cancel text, leaves a tree
// whose children tile their parents, and the next scan is whole again; then a
// refresh of the tree that threads built equals a fresh scan of the changed disk.
TEST_F(ParallelDocumentTest, CancelsAtAnyMomentThenARefresh) {
    RecordingSink sink;
    ScopedSink installed(&sink);
    CountingListener listener;
    DiskDocument document;
    document.SetScanObserver(StatusTexts());
    document.SetScanListener(&listener);
    document.SetScanThreads(4);
    std::mt19937 random(20261213);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        sink.Clear();
        document.StartScan(fixture->Root().c_str());
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
        document.CancelScan();
        ASSERT_TRUE(WaitForScans(document));
        const std::vector<std::string> texts = sink.Texts();
        ASSERT_FALSE(texts.empty());
        EXPECT_TRUE(RisesOnly(texts));
        TreeLock tree = document.TakeTree();
        // A cancel that comes as the scan completes leaves it complete, with
        // its completion line; one that comes after it still says "Scan
        // cancelled", as a cancel with no scan running does.
        if (document.IsComplete()) {
            const auto completion =
                std::find_if(texts.begin(), texts.end(),
                             [](const std::string& t) { return t.rfind(" 100%", 0) == 0; });
            ASSERT_NE(completion, texts.end());
            for (auto after = completion + 1; after != texts.end(); ++after) {
                EXPECT_EQ(*after, "Scan cancelled");
            }
        } else {
            EXPECT_EQ(texts.back(), "Scan cancelled");
        }
        EXPECT_TRUE(SubtreeTiles(*document.Root()));
    }

    fixture->AddFolder("gone");
    fixture->AddFile("gone/old.bin", 54321);
    document.StartScan(fixture->Root().c_str());
    ASSERT_TRUE(WaitForScans(document));
    EXPECT_EQ(DescribeTree(document), ScanOnce(fixture->Root(), 1));

    fixture->Remove("gone");
    fixture->AddFolder("added");
    fixture->AddFile("added/new.bin", 12345);
    fixture->AddFile(generated->Folders().front() + "/more.bin", 777);
    document.StartScan(nullptr);  // the same root again: a refresh
    ASSERT_TRUE(WaitForScans(document));
    std::map<std::string, double> refreshed = FolderSizes(document);
    DiskDocument fresh;
    fresh.SetScanObserver(StatusTexts());
    fresh.SetScanThreads(4);
    fresh.StartScan(fixture->Root().c_str());
    ASSERT_TRUE(WaitForScans(fresh));
    EXPECT_EQ(refreshed, FolderSizes(fresh));
    fixture->Remove("added");
    fixture->Remove(generated->Folders().front() + "/more.bin");
}

}  // namespace
