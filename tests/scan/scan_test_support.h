#pragma once
// Recorders and waits for the tests of the scan document. Every callback of a
// scan observer, a status sink, a scan listener or a document view may run on
// a scan thread, so each recorder guards its figures with a mutex of its own.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/status_output.h"
#include "model/folder_node.h"
#include "model/scan_observer.h"
#include "model/scan_state.h"
#include "scan/disk_document.h"
#include "scan/document_view.h"
#include "tests/support/tree_generator.h"
#include "view/view_surface.h"
#include "view/zoom_view.h"

namespace scan_test {

// Safety net against hangs only; no test expects to come near it.
constexpr std::chrono::seconds kSafety{60};

// The status sink is program-wide: every test leaves it as it found it.
class ScanTest : public testing::Test {
protected:
    void TearDown() override { SetStatusSink(nullptr); }
};

// A generated tree small enough to scan many times in one test: 300
// folders and 1,500 small files, none of them sparse.
inline TreeShape SmallTreeShape() {
    TreeShape shape;
    shape.folders = 300;
    shape.files = 1500;
    shape.largeFiles = 0;
    return shape;
}

// Polls until the condition holds; false when the safety net ran out.
template <typename Condition>
bool WaitFor(Condition condition) {
    const auto end = std::chrono::steady_clock::now() + kSafety;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Waits for a scan to run to its end without cancelling it (StopScans would).
inline bool WaitForScans(const DiskDocument& document) {
    return WaitFor([&] { return !document.ScansRunning(); });
}

// A scan thread that has started raises its document's cancel before it
// waits for the scan lock; with the cancel lowered by hand, its raising shows
// that it got there.
inline bool WaitForCancelRaised(const DiskDocument& document) {
    return WaitFor([&] { return document.Totals().control.Cancelled(); });
}

// The entries a report counted, to compare in one go.
struct Counts {
    int32_t files;
    int32_t folders;
    bool operator==(const Counts& other) const {
        return files == other.files && folders == other.folders;
    }
};
inline std::ostream& operator<<(std::ostream& out, const Counts& counts) {
    return out << "files " << counts.files << " folders " << counts.folders;
}

// One report a document's scans made, in the order the observer heard them.
struct ScanReport {
    enum class Kind { Started, Progressed, Ended };
    Kind kind;
    std::string path;       // Started
    ScanProgress progress;  // Progressed
    ScanEnding ending;      // Ended
};

inline Counts CountsOf(const ScanProgress& progress) { return {progress.files, progress.folders}; }

inline bool IsCompletion(const ScanReport& report, int32_t files, int32_t folders) {
    return report.kind == ScanReport::Kind::Ended && report.ending.how == ScanEnd::Completed &&
           report.ending.files == files && report.ending.folders == folders;
}
inline bool IsCancel(const ScanReport& report) {
    return report.kind == ScanReport::Kind::Ended && report.ending.how == ScanEnd::Cancelled;
}

// Records every report and scanning switch of the documents it observes. With
// Hold armed, the caller of the next progress report is kept inside
// ScanProgressed (on the scan thread, holding the tree) until the test
// releases it: after the report is recorded, or before, as if it were still
// on its way to the screen.
class RecordingObserver : public ScanObserver {
public:
    enum class HoldAt { AfterRecording, BeforeRecording };

    void ScanStarted(const char* path) override {
        std::lock_guard<std::mutex> guard(lock);
        reports.push_back({ScanReport::Kind::Started, path, {}, {}});
    }
    void ScanProgressed(const ScanProgress& progress) override {
        std::unique_lock<std::mutex> guard(lock);
        const bool hold = holdArmed;
        if (hold && holdAt == HoldAt::BeforeRecording) Hold(guard);
        reports.push_back({ScanReport::Kind::Progressed, "", progress, {}});
        if (hold && holdAt == HoldAt::AfterRecording) Hold(guard);
    }
    void ScanEnded(const ScanEnding& ending) override {
        std::lock_guard<std::mutex> guard(lock);
        reports.push_back({ScanReport::Kind::Ended, "", {}, ending});
    }
    void ScanningChanged(bool scanning) override {
        std::lock_guard<std::mutex> guard(lock);
        scanStates.push_back(scanning);
    }
    // The path is the scan thread's, only valid during the call.
    void ScanPlanned(const ScanPlan& plan) override {
        std::lock_guard<std::mutex> guard(lock);
        plans.push_back({plan.again, plan.threads});
    }
    void ScanFinished(const ScanSummary& summary) override {
        std::lock_guard<std::mutex> guard(lock);
        summaries.push_back(summary);
        summaries.back().path = "";
    }

    void ArmHold(HoldAt at = HoldAt::AfterRecording) {
        std::lock_guard<std::mutex> guard(lock);
        holdArmed = true;
        holdAt = at;
        released = false;
    }
    // Waits until a scan thread is held; false when none came.
    bool WaitUntilHeld() {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, kSafety, [this] { return holding; });
    }
    void Release() {
        std::lock_guard<std::mutex> guard(lock);
        released = true;
        changed.notify_all();
    }
    bool HoldTimedOut() {
        std::lock_guard<std::mutex> guard(lock);
        return holdTimedOut;
    }

    std::vector<ScanReport> Reports() {
        std::lock_guard<std::mutex> guard(lock);
        return reports;
    }
    std::vector<ScanReport::Kind> Kinds() {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<ScanReport::Kind> kinds;
        for (const ScanReport& report : reports) kinds.push_back(report.kind);
        return kinds;
    }
    std::vector<std::string> Paths() {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<std::string> paths;
        for (const ScanReport& report : reports) {
            if (report.kind == ScanReport::Kind::Started) paths.push_back(report.path);
        }
        return paths;
    }
    std::vector<ScanProgress> Progress() {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<ScanProgress> progress;
        for (const ScanReport& report : reports) {
            if (report.kind == ScanReport::Kind::Progressed) progress.push_back(report.progress);
        }
        return progress;
    }
    std::vector<Counts> ProgressCounts() {
        std::vector<Counts> counts;
        for (const ScanProgress& progress : Progress()) counts.push_back(CountsOf(progress));
        return counts;
    }
    // The progress and end reports, without the path.
    std::vector<ScanReport> Figures() {
        std::vector<ScanReport> figures;
        for (const ScanReport& report : Reports()) {
            if (report.kind != ScanReport::Kind::Started) figures.push_back(report);
        }
        return figures;
    }
    std::vector<bool> ScanStates() {
        std::lock_guard<std::mutex> guard(lock);
        return scanStates;
    }
    struct Plan {
        bool again;
        int threads;
        bool operator==(const Plan& other) const {
            return again == other.again && threads == other.threads;
        }
    };
    std::vector<Plan> Plans() {
        std::lock_guard<std::mutex> guard(lock);
        return plans;
    }
    // Without their paths.
    std::vector<ScanSummary> Summaries() {
        std::lock_guard<std::mutex> guard(lock);
        return summaries;
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(lock);
        reports.clear();
        scanStates.clear();
        plans.clear();
        summaries.clear();
    }

private:
    void Hold(std::unique_lock<std::mutex>& guard) {
        holdArmed = false;
        holding = true;
        changed.notify_all();
        if (!changed.wait_for(guard, kSafety, [this] { return released; })) holdTimedOut = true;
        holding = false;
    }

    std::mutex lock;
    std::condition_variable changed;
    std::vector<ScanReport> reports;
    std::vector<bool> scanStates;
    std::vector<Plan> plans;
    std::vector<ScanSummary> summaries;
    bool holdArmed = false;
    HoldAt holdAt = HoldAt::AfterRecording;
    bool holding = false;
    bool released = false;
    bool holdTimedOut = false;
};

// Records every status text the program-wide sink is given, to show that
// something wrote none.
class RecordingSink : public StatusSink {
public:
    void ShowText(int, const char* text) override {
        std::lock_guard<std::mutex> guard(lock);
        texts.push_back(text);
    }
    void ShowScanning(bool) override {}

    std::vector<std::string> Texts() {
        std::lock_guard<std::mutex> guard(lock);
        return texts;
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(lock);
        texts.clear();
    }

private:
    std::mutex lock;
    std::vector<std::string> texts;
};

// Installs a sink for one scope.
class ScopedSink {
public:
    explicit ScopedSink(StatusSink* sink) { SetStatusSink(sink); }
    ~ScopedSink() { SetStatusSink(nullptr); }
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;
};

// Only counts, as the program's listener only posts a message.
class CountingListener : public ScanListener {
public:
    void ScanEnded() override { ++ends; }
    std::atomic<int> ends{0};  // scan threads ended, whatever they did
};

// A document view that records what the document asks of it.
class RecordingView : public DocumentView {
public:
    void Fit(FolderNode* node) override {
        std::lock_guard<std::mutex> guard(lock);
        fits.push_back(node);
    }
    void Resize(int width, int height) override {
        std::lock_guard<std::mutex> guard(lock);
        resizes.push_back({width, height});
    }
    void Place(int width, int height) override {
        std::lock_guard<std::mutex> guard(lock);
        places.push_back({width, height});
    }
    void Redraw() override {
        std::lock_guard<std::mutex> guard(lock);
        ++redraws;
    }
    void TreeTaken() override {
        std::lock_guard<std::mutex> guard(lock);
        ++treeTaken;
    }

    struct Size {
        int width;
        int height;
    };
    std::vector<FolderNode*> Fits() {
        std::lock_guard<std::mutex> guard(lock);
        return fits;
    }
    std::vector<Size> Resizes() {
        std::lock_guard<std::mutex> guard(lock);
        return resizes;
    }
    std::vector<Size> Places() {
        std::lock_guard<std::mutex> guard(lock);
        return places;
    }
    int TreeTakenCount() {
        std::lock_guard<std::mutex> guard(lock);
        return treeTaken;
    }
    int RedrawCount() {
        std::lock_guard<std::mutex> guard(lock);
        return redraws;
    }

private:
    std::mutex lock;
    std::vector<FolderNode*> fits;
    std::vector<Size> resizes;
    std::vector<Size> places;
    int treeTaken = 0;
    int redraws = 0;
};

// A surface whose repaint reads the whole tree through the document, as the
// program's painting does.
class WalkingSurface : public ViewSurface {
public:
    explicit WalkingSurface(DiskDocument* document) : document(document) {}

    void RepaintAll() override {
        ++repaints;
        if (FolderNode* root = document->Root()) {
            root->Walk(
                [this](FolderNode* node, FolderNode*, int32_t) {
                    ++nodesPainted;
                    bytesPainted += node->Size() + node->position;
                    return false;
                },
                WalkOrder::ParentsFirst);
        }
    }
    void RepaintLabel() override { ++labelRepaints; }
    void SetScrollBar(const ScrollBarState&) override { ++scrollBars; }
    void MoveView(int, int, int, int) override { ++moves; }

    // Only the user-interface thread paints, so plain counts do.
    int repaints = 0;
    int labelRepaints = 0;
    int scrollBars = 0;
    int moves = 0;

    int64_t nodesPainted = 0;
    double bytesPainted = 0.0;

private:
    DiskDocument* document;
};

// A real view painting through the surface, attached to the document and
// sized to a map of 600 rows.
inline ZoomView* AttachWalkingView(DiskDocument* document, WalkingSurface* surface) {
    auto* view = new ZoomView(document);
    document->AttachView(std::unique_ptr<DocumentView>(view));
    view->SetSurface(surface);
    document->Resize(800, 600 + ZoomView::kHeightMargin);
    return view;
}

inline void CollectFolderSizes(const FolderNode& node, std::map<std::string, double>* sizes) {
    if (node.Kind() == NodeKind::File) return;
    (*sizes)[node.path.Text()] = node.Size();
    for (int32_t i = 0; FolderNode* child = node.ChildAt(i); ++i) CollectFolderSizes(*child, sizes);
}

// Every folder of the document's tree by path, with its Size.
inline std::map<std::string, double> FolderSizes(DiskDocument& document) {
    std::map<std::string, double> sizes;
    TreeLock tree = document.TakeTree();
    if (FolderNode* root = document.Root()) CollectFolderSizes(*root, &sizes);
    return sizes;
}

// The path a scan gives a folder below root: names joined with "\" in both builds.
inline std::string ScanPath(const std::string& root, const std::string& relative) {
    std::string tail = relative;
    for (char& c : tail) c = c == '/' ? '\\' : c;
    return root + "\\" + tail;
}

// Children tile their parent's span: each starts where the one before ends,
// the first at the parent's position, and the folders add up to foldersSize.
inline testing::AssertionResult SubtreeTiles(const FolderNode& node) {
    double at = node.position;
    double folders = 0.0;
    for (int32_t i = 0; FolderNode* child = node.ChildAt(i); ++i) {
        if (child->position != at) {
            return testing::AssertionFailure() << "child " << child->path.Text() << " at "
                                               << child->position << ", expected " << at;
        }
        at += child->Size();
        if (child->Kind() != NodeKind::File) folders += child->Size();
        testing::AssertionResult inner = SubtreeTiles(*child);
        if (!inner) return inner;
    }
    if (folders != node.foldersSize) {
        return testing::AssertionFailure() << node.path.Text() << ": children add up to " << folders
                                           << ", foldersSize is " << node.foldersSize;
    }
    return testing::AssertionSuccess();
}

}  // namespace scan_test
