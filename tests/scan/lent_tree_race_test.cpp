// The map drawn while a scan runs: scans of new roots lend their partial tree
// while the test's main thread, as the user-interface thread, renews the map
// and hovers, zooms, scrolls, clicks and resizes it, between cancels and
// refreshes. The ThreadSanitizer build runs it for races; every build checks
// that a completed scan leaves the tree of a scan drawn only at its end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "listing/listing_worker.h"
#include "model/layout.h"
#include "scan_test_support.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/tree_generator.h"
#include "view/map_commands.h"
#include "view/zoom_view.h"

namespace {

using namespace scan_test;

constexpr std::chrono::milliseconds kStorm{3000};

// As the program's listener: it only flags, the user-interface thread acts.
class FlaggingListener : public ScanListener {
public:
    void ScanEnded() override { ended = true; }
    void TreeLent() override { lent = true; }
    std::atomic<bool> ended{false};
    std::atomic<bool> lent{false};
};

// Each folder's size and position by path: the map's picture follows from them.
void CollectFolders(const FolderNode& node, std::map<std::string, std::pair<double, double>>* out) {
    (*out)[node.path.Text()] = {node.Size(), node.position};
    for (int32_t i = 0; FolderNode* child = node.ChildAt(i); ++i) {
        if (child->Kind() != NodeKind::File) CollectFolders(*child, out);
    }
}

std::map<std::string, std::pair<double, double>> FolderFigures(DiskDocument& document) {
    std::map<std::string, std::pair<double, double>> figures;
    TreeLock tree = document.TakeTree();
    if (FolderNode* root = document.Root()) CollectFolders(*root, &figures);
    return figures;
}

// Slows every listing thread at each folder, so that a scan runs long enough
// to lend its tree several times.
void ListSlowly(DiskDocument* document) {
    document->Totals().control.seams.beforeListing = [](const char*) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
}

class LiveMapTest : public ScanTest {};

TEST_F(LiveMapTest, LentTreesUnderPointerWheelClicksAndResizesBetweenCancelsAndRefreshes) {
    TreeShape shape = SmallTreeShape();
    FixtureTree first;
    GeneratedTree(shape).WriteTo(&first);
    shape.seed = 11;
    FixtureTree second;
    GeneratedTree(shape).WriteTo(&second);

    FlaggingListener listener;
    RecordingObserver reports;
    DiskDocument document;
    document.SetScanObserver(&reports);
    document.SetScanListener(&listener);
    document.SetScanThreads(3);
    WalkingSurface surface(&document);
    ZoomView* view = AttachWalkingView(&document, &surface);
    ListSlowly(&document);

    // New roots in turn, on three threads or one, each cancelled, refreshed
    // (on the scan thread) or left to complete after a random while.
    std::atomic<bool> stop{false};
    std::thread requests([&] {
        std::mt19937 random(5);
        for (int round = 0; !stop; ++round) {
            document.SetScanThreads(round % 3 == 2 ? 1 : 3);
            document.StartScan((round % 2 ? second : first).Root().c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(100 + random() % 500));
            switch (random() % 3) {
                case 0:
                    document.CancelScan();
                    break;
                case 1:
                    document.StartScan(nullptr);  // a refresh once complete
                    break;
                default:
                    break;
            }
            WaitForScans(document);
        }
    });

    std::mt19937 random(17);
    int renewals = 0;
    const auto end = std::chrono::steady_clock::now() + kStorm;
    while (std::chrono::steady_clock::now() < end) {
        if (listener.ended.exchange(false)) document.OnScanCompleted();
        if (listener.lent.exchange(false) && document.OnTreeLent()) ++renewals;
        const int32_t x = static_cast<int32_t>(random() % (6 * ZoomView::kColumnWidth));
        const int32_t y = static_cast<int32_t>(random() % 640) - 20;
        NodeKind kind;
        switch (random() % 8) {
            case 0:
                OnHover(*view, x, y);
                break;
            case 1:
                OnLeftClick(*view, x, y);
                break;
            case 2:
                ZoomCommand(*view, random() % 2 ? 120 : -120, y);
                break;
            case 3:
                ScrollCommand(*view, static_cast<int>(random() % 4), 0);
                break;
            case 4:
                document.Resize(400 + static_cast<int>(random() % 800),
                                200 + static_cast<int>(random() % 800));
                break;
            case 5:
                // The menus have nothing to act on in a partial tree.
                if (SelectAt(*view, x, y, &kind)) ShowFilesCommand(*view);
                break;
            default:
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 500));
                break;
        }
    }
    stop = true;
    requests.join();
    document.StopScans();
    document.SetScanThreads(3);
    EXPECT_GT(renewals, 2);

    // A completed scan of a new root, drawn while it ran, ends as a scan
    // drawn only at its end: every size and position the same.
    document.StartScan(first.Root().c_str());
    ASSERT_TRUE(WaitForScans(document));
    document.StartScan(second.Root().c_str());
    while (document.ScansRunning()) {
        if (listener.lent.exchange(false)) document.OnTreeLent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    document.OnScanCompleted();
    RecordingObserver plainReports;
    DiskDocument plain;
    plain.SetScanObserver(&plainReports);
    plain.SetScanThreads(3);
    plain.SetScanSettings(ScanSettings{false});
    plain.StartScan(second.Root().c_str());
    ASSERT_TRUE(WaitForScans(plain));
    ASSERT_TRUE(document.IsComplete());
    EXPECT_EQ(FolderFigures(document), FolderFigures(plain));
    TreeLock tree = document.TakeTree();
    EXPECT_TRUE(SubtreeTiles(*document.Root()));
}

// Renews each lent tree as the map does, and checks it: laid out in its
// order, every child tiles its parent's span (each folder's size what was
// found below it).
class CheckingView : public DocumentView {
public:
    void Fit(FolderNode*) override {}
    void Resize(int, int) override {}
    void Place(int, int) override {}
    void Redraw() override {}
    void TreeTaken() override {}
    void ShowPartial(FolderNode* root, bool first) override {
        ++renewals;
        if (first) ++firsts;
        LayOutSubtree(root);
        if (testing::AssertionResult tiles = SubtreeTiles(*root); !tiles && failure.empty()) {
            failure = tiles.message();
        }
        if (root->Size() < lastSize) failure = "the root shrank";
        lastSize = root->Size();
    }

    // Only the test's main thread renews.
    int renewals = 0;
    int firsts = 0;
    double lastSize = 0.0;
    std::string failure;
};

// Serves the document's lends, as the window's thread does, until its scans end.
void ServeLends(DiskDocument& document, FlaggingListener& listener) {
    while (document.ScansRunning()) {
        if (listener.lent.exchange(false)) document.OnTreeLent();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    listener.ended = false;
    document.OnScanCompleted();
}

TEST_F(LiveMapTest, OneThreadScansAndRefreshesLendTheirSettledTree) {
    FixtureTree tree;
    GeneratedTree(SmallTreeShape()).WriteTo(&tree);

    const struct {
        const char* name;
        bool refresh;
    } cases[] = {{"a new root on one thread", false}, {"a refresh", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlaggingListener listener;
        RecordingObserver reports;
        DiskDocument document;
        document.SetScanObserver(&reports);
        ListSlowly(&document);
        document.SetScanListener(&listener);
        document.SetScanThreads(1);
        auto* view = new CheckingView;
        document.AttachView(std::unique_ptr<DocumentView>(view));
        if (c.refresh) {
            // A refresh lists on the scan thread alone, whatever the threads.
            document.SetScanThreads(3);
            document.StartScan(tree.Root().c_str());
            ServeLends(document, listener);
            ASSERT_TRUE(document.IsComplete());
            *view = CheckingView();
            document.StartScan(nullptr);
        } else {
            document.StartScan(tree.Root().c_str());
        }
        ServeLends(document, listener);
        // The same scans drawn only at their end (one at a time: a scan
        // starting cancels any other).
        RecordingObserver plainReports;
        DiskDocument plain;
        plain.SetScanObserver(&plainReports);
        plain.SetScanThreads(1);
        plain.SetScanSettings(ScanSettings{false});
        plain.StartScan(tree.Root().c_str());
        ASSERT_TRUE(WaitForScans(plain));
        if (c.refresh) {
            plain.StartScan(nullptr);
            ASSERT_TRUE(WaitForScans(plain));
        }

        EXPECT_GE(view->renewals, 2);
        EXPECT_EQ(view->firsts, 1);
        EXPECT_EQ(view->failure, "");
        ASSERT_TRUE(document.IsComplete());
        EXPECT_EQ(FolderFigures(document), FolderFigures(plain));
    }
}

}  // namespace
