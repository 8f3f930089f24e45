// Scan requests, cancels and disk changes from one thread while the test's
// main thread plays the user-interface thread on the same document. The
// ThreadSanitizer build runs it for races; every build checks that the tree
// a last scan leaves equals a fresh scan's.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "scan_test_support.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/tree_generator.h"
#include "view/map_commands.h"
#include "view/zoom_view.h"

namespace {

using namespace scan_test;

#ifdef _WIN32
constexpr std::chrono::milliseconds kStorm{2000};  // Wine starts threads slowly
#else
constexpr std::chrono::milliseconds kStorm{3000};
#endif

// Only counts: a storm makes thousands of reports.
class CountingObserver : public ScanObserver {
public:
    void ScanStarted(const char*) override {}
    void ScanProgressed(const ScanProgress&) override {}
    void ScanEnded(const ScanEnding&) override {}
    void ScanningChanged(bool scanning) override {
        std::lock_guard<std::mutex> guard(lock);
        if (!scanning) ++scanEnds;
    }
    // Every scan thread switches the controls off once as it ends.
    int ScanEnds() {
        std::lock_guard<std::mutex> guard(lock);
        return scanEnds;
    }

private:
    std::mutex lock;
    int scanEnds = 0;
};

// As the program's listener: it only flags, the user-interface thread acts.
class FlaggingListener : public ScanListener {
public:
    void ScanEnded() override { ended = true; }
    std::atomic<bool> ended{false};
};

// Random requests and disk changes until told to stop. Uses the raw output of
// the generator only, so every platform runs the same sequence of choices.
class Requester {
public:
    Requester(DiskDocument* document, FixtureTree* tree, const GeneratedTree& shape,
              const FixtureTree& sibling, CountingObserver* reports)
        : document(document), tree(tree), sibling(sibling), reports(reports) {
        folders = shape.Folders();
        for (const GeneratedFile& file : shape.Files()) files.push_back(file.relative);
    }

    void Run() {
        std::mt19937 random(20240923);
        while (!stop) {
            try {
                Step(random);
            } catch (const std::exception&) {
                ++diskFailures;  // what is left stays on the disk and is scanned
            }
        }
    }

    std::atomic<bool> stop{false};
    std::atomic<int> diskFailures{0};
    int started = 0;

private:
    // At most a few threads waiting for the scan lock, as a user clicks.
    bool MayStart() { return started - reports->ScanEnds() < 6; }

    void Step(std::mt19937& random) {
        switch (random() % 12) {
            case 0:
            case 1:
                if (MayStart()) {
                    document->StartScan(tree->Root().c_str());
                    ++started;
                }
                break;
            case 2:
                if (MayStart()) {
                    document->StartScan(static_cast<const TextString*>(nullptr));
                    ++started;
                }
                break;
            case 3:
                if (MayStart()) {
                    document->StartScan(sibling.Root().c_str());
                    ++started;
                }
                break;
            case 4:
                document->CancelScan();
                break;
            case 5:
            case 6: {  // a new folder, with a file in it
                const std::string folder = SomeFolder(random) + "/n" + std::to_string(serial++);
                tree->AddFolder(folder);
                folders.push_back(folder);
                tree->AddFile(folder + "/f.bin", random() % 5000);
                files.push_back(folder + "/f.bin");
                break;
            }
            case 7:
                if (folders.size() > 200) RemoveFolder(folders[random() % folders.size()]);
                break;
            case 8: {
                const std::string file =
                    SomeFolder(random) + "/n" + std::to_string(serial++) + ".bin";
                tree->AddFile(file, random() % 20000);
                files.push_back(file);
                break;
            }
            case 9:
                if (!files.empty()) {
                    const size_t i = random() % files.size();
                    tree->Remove(files[i]);
                    files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
                }
                break;
            default:
                std::this_thread::sleep_for(std::chrono::milliseconds(random() % 3));
                break;
        }
    }

    // A folder to add into; a removal may have taken every one there was.
    std::string SomeFolder(std::mt19937& random) {
        if (folders.empty()) {
            const std::string folder = "n" + std::to_string(serial++);
            tree->AddFolder(folder);
            folders.push_back(folder);
        }
        return folders[random() % folders.size()];
    }

    void RemoveFolder(const std::string folder) {  // a copy: the list changes below
        tree->Remove(folder);
        const auto inside = [&](const std::string& path) {
            return path == folder || path.rfind(folder + "/", 0) == 0;
        };
        folders.erase(std::remove_if(folders.begin(), folders.end(), inside), folders.end());
        files.erase(std::remove_if(files.begin(), files.end(), inside), files.end());
    }

    DiskDocument* document;
    FixtureTree* tree;
    const FixtureTree& sibling;
    CountingObserver* reports;
    std::vector<std::string> folders;  // below the root
    std::vector<std::string> files;
    int serial = 0;
};

class ScanStressTest : public ScanTest {};

TEST_F(ScanStressTest, RequestsDiskChangesAndUserInterfaceTogether) {
    TreeShape shape = SmallTreeShape();
    shape.maxDepth = 6;
    const GeneratedTree generated(shape);
    FixtureTree tree;
    generated.WriteTo(&tree);
    TreeShape siblingShape;
    siblingShape.seed = 7;
    siblingShape.folders = 20;
    siblingShape.files = 60;
    siblingShape.largeFiles = 0;
    FixtureTree sibling;
    GeneratedTree(siblingShape).WriteTo(&sibling);

    CountingObserver reports;
    FlaggingListener listener;
    DiskDocument document;
    document.SetScanObserver(&reports);
    document.SetScanListener(&listener);
    WalkingSurface surface(&document);
    ZoomView* view = AttachWalkingView(&document, &surface);

    Requester requester(&document, &tree, generated, sibling, &reports);
    std::thread requests([&] { requester.Run(); });

    // The user-interface thread: pointer and menu actions on whatever tree
    // is there, and the completion messages as the listener flags them.
    std::mt19937 random(99);
    const auto end = std::chrono::steady_clock::now() + kStorm;
    while (std::chrono::steady_clock::now() < end) {
        if (listener.ended.exchange(false)) document.OnScanCompleted();
        const int32_t x = static_cast<int32_t>(random() % (6 * ZoomView::kColumnWidth));
        const int32_t y = static_cast<int32_t>(random() % 640) - 20;
        NodeKind kind;
        switch (random() % 7) {
            case 0:
            case 1:
                OnHover(*view, x, y);
                break;
            case 2:
                OnLeftClick(*view, x, y);
                break;
            case 3:
                if (SelectAt(*view, x, y, &kind)) ShowFilesCommand(*view);
                break;
            case 4:
                if (SelectAt(*view, x, y, &kind)) CollapseFilesCommand(*view);
                break;
            case 5:
                document.Resize(400 + static_cast<int>(random() % 800),
                                200 + static_cast<int>(random() % 800));
                break;
            default:
                std::this_thread::sleep_for(std::chrono::microseconds(random() % 500));
                break;
        }
    }

    requester.stop = true;
    requests.join();
    document.StopScans();
#ifndef _WIN32
    // Windows may refuse to remove a folder while a scan lists it; elsewhere
    // every change of the disk goes through.
    EXPECT_EQ(requester.diskFailures, 0);
#endif

    // The disk stays as the storm left it; a last scan on its own must give
    // the tree a first scan gives (sizes, since a refresh keeps the counts).
    document.StartScan(tree.Root().c_str());
    ASSERT_TRUE(WaitForScans(document));
    if (listener.ended.exchange(false)) document.OnScanCompleted();
    DiskDocument fresh;
    fresh.SetScanObserver(&reports);
    fresh.StartScan(tree.Root().c_str());
    ASSERT_TRUE(WaitForScans(fresh));

    {
        TreeLock held = document.TakeTree();
        EXPECT_TRUE(document.IsComplete());
        ASSERT_NE(document.Root(), nullptr);
        EXPECT_EQ(std::string(document.Root()->path.Text()), tree.Root());
        EXPECT_TRUE(SubtreeTiles(*document.Root()));
    }
    const std::map<std::string, double> sizes = FolderSizes(document);
    const std::map<std::string, double> freshSizes = FolderSizes(fresh);
    EXPECT_EQ(sizes.size(), freshSizes.size());
    int reported = 0;
    for (const auto& [path, size] : freshSizes) {
        const auto found = sizes.find(path);
        if (reported < 10 && (found == sizes.end() || found->second != size)) {
            ++reported;
            ADD_FAILURE() << path << ": " << (found == sizes.end() ? -1.0 : found->second)
                          << " bytes, a fresh scan " << size;
        }
    }
}

}  // namespace
