// The scan document with several listing threads: the tree of a scan on one,
// progress that only rises at the window's pace, cancels at any moment and a
// refresh of a tree that threads built. The ThreadSanitizer build runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

// Each figure of each progress report at least the one before it, and the
// counts of a completion at least those of the progress before it.
testing::AssertionResult RisesOnly(const std::vector<ScanReport>& reports) {
    ScanProgress last;
    for (size_t i = 0; i < reports.size(); ++i) {
        const ScanReport& report = reports[i];
        if (report.kind == ScanReport::Kind::Started || IsCancel(report)) continue;
        ScanProgress now = report.progress;
        if (report.kind == ScanReport::Kind::Ended) {
            now = last;
            now.files = report.ending.files;
            now.folders = report.ending.folders;
        }
        if (now.bytes < last.bytes || now.files < last.files || now.folders < last.folders) {
            return testing::AssertionFailure() << "report " << i << " (" << CountsOf(now) << ", "
                                               << now.bytes << " bytes) after a larger one";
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
    RecordingObserver reports;
    DiskDocument document;
    document.SetScanObserver(&reports);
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
    RecordingObserver reports;
    DiskDocument document;
    document.SetScanObserver(&reports);
    document.SetScanThreads(4);
    const auto start = std::chrono::steady_clock::now();
    document.StartScan(fixture->Root().c_str());
    ASSERT_TRUE(WaitForScans(document));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_EQ(DescribeTree(document), oneThread);
    const std::vector<ScanReport> said = reports.Reports();
    ASSERT_FALSE(said.empty());
    EXPECT_TRUE(RisesOnly(said));
    EXPECT_TRUE(IsCompletion(said.back(), static_cast<int32_t>(generated->Files().size()),
                             static_cast<int32_t>(generated->Folders().size())));
    // The path, ten a second, the last progress report and the completion.
    EXPECT_LE(said.size(), static_cast<size_t>(seconds * 10.0) + 3);
}

// Cancels at random moments: each ends with a cancel, leaves a tree
// whose children tile their parents, and the next scan is whole again; then a
// refresh of the tree that threads built equals a fresh scan of the changed disk.
TEST_F(ParallelDocumentTest, CancelsAtAnyMomentThenARefresh) {
    RecordingObserver reports;
    CountingListener listener;
    DiskDocument document;
    document.SetScanObserver(&reports);
    document.SetScanListener(&listener);
    document.SetScanThreads(4);
    std::mt19937 random(20261213);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        reports.Clear();
        document.StartScan(fixture->Root().c_str());
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
        document.CancelScan();
        ASSERT_TRUE(WaitForScans(document));
        const std::vector<ScanReport> said = reports.Reports();
        ASSERT_FALSE(said.empty());
        EXPECT_TRUE(RisesOnly(said));
        TreeLock tree = document.TakeTree();
        // A cancel that comes as the scan completes leaves it complete, with
        // its completion; one that comes after it still reports a cancel, as
        // a cancel with no scan running does.
        if (document.IsComplete()) {
            const auto completion =
                std::find_if(said.begin(), said.end(), [](const ScanReport& report) {
                    return report.kind == ScanReport::Kind::Ended &&
                           report.ending.how == ScanEnd::Completed;
                });
            ASSERT_NE(completion, said.end());
            for (auto after = completion + 1; after != said.end(); ++after) {
                EXPECT_TRUE(IsCancel(*after));
            }
        } else {
            EXPECT_TRUE(IsCancel(said.back()));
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
    RecordingObserver freshReports;
    DiskDocument fresh;
    fresh.SetScanObserver(&freshReports);
    fresh.SetScanThreads(4);
    fresh.StartScan(fixture->Root().c_str());
    ASSERT_TRUE(WaitForScans(fresh));
    EXPECT_EQ(refreshed, FolderSizes(fresh));
    fixture->Remove("added");
    fixture->Remove(generated->Folders().front() + "/more.bin");
}

}  // namespace
