#pragma once
// Recorders and waits for the tests of the scan document. Every callback of a
// status sink, a scan listener or a document view may run on a scan thread, so
// each recorder guards its figures with a mutex of its own.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/scan_status_texts.h"
#include "foundation/status_output.h"
#include "model/scan_observer.h"
#include "model/folder_node.h"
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

// The counts of a scan line: " 12%   Files: 3   Directories: 2", or without
// a size to measure against " 1.96 mb   Files: 3   Directories: 2", gives
// "Files: 3   Directories: 2"; empty for any other text. The figure before
// the counts depends on the disk, so tests leave it open.
inline std::string ScanLineCounts(const std::string& text) {
    size_t i = 1;
    while (i < text.size() &&
           ((text[i] >= '0' && text[i] <= '9') || text[i] == ',' || text[i] == '.')) {
        ++i;
    }
    if (text.empty() || text[0] != ' ' || i == 1) return "";
    size_t counts = std::string::npos;
    if (text.compare(i, 4, "%   ") == 0) {
        counts = i + 4;
    } else {
        for (const char* unit : {" kb   ", " mb   ", " gb   "}) {
            if (text.compare(i, 6, unit) == 0) counts = i + 6;
        }
    }
    if (counts == std::string::npos) return "";
    const std::string rest = text.substr(counts);
    return rest.rfind("Files: ", 0) == 0 ? rest : "";
}

// The progress lines and the completion line of a scan.
inline bool IsScanLine(const std::string& text) { return !ScanLineCounts(text).empty(); }

// The completion line of counts below a thousand (larger ones are grouped).
inline std::string CompletionLine(int files, int folders) {
    return " 100%   Files: " + std::to_string(files) + "   Directories: " + std::to_string(folders);
}

// Records every status text and scanning switch. With Hold armed, the caller
// of the next scan line is kept inside ShowText (on the scan thread, holding
// the tree) until the test releases it: after the line is recorded, or before,
// as if the line were still on its way to the screen.
class RecordingSink : public StatusSink {
public:
    enum class HoldAt { AfterRecording, BeforeRecording };

    void ShowText(int part, const char* text) override {
        std::unique_lock<std::mutex> guard(lock);
        const bool hold = holdArmed && IsScanLine(text);
        if (hold && holdAt == HoldAt::BeforeRecording) Hold(guard);
        texts.push_back(text);
        parts.push_back(part);
        if (hold && holdAt == HoldAt::AfterRecording) Hold(guard);
    }
    void ShowScanning(bool scanning) override {
        std::lock_guard<std::mutex> guard(lock);
        scanStates.push_back(scanning);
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

    std::vector<std::string> Texts() {
        std::lock_guard<std::mutex> guard(lock);
        return texts;
    }
    // The texts written into one part, in order.
    std::vector<std::string> Texts(int part) {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<std::string> inPart;
        for (size_t i = 0; i < texts.size(); ++i) {
            if (parts[i] == part) inPart.push_back(texts[i]);
        }
        return inPart;
    }
    std::vector<int> Parts() {
        std::lock_guard<std::mutex> guard(lock);
        return parts;
    }
    std::vector<bool> ScanStates() {
        std::lock_guard<std::mutex> guard(lock);
        return scanStates;
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(lock);
        texts.clear();
        parts.clear();
        scanStates.clear();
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
    std::vector<std::string> texts;
    std::vector<int> parts;
    std::vector<bool> scanStates;
    bool holdArmed = false;
    HoldAt holdAt = HoldAt::AfterRecording;
    bool holding = false;
    bool released = false;
    bool holdTimedOut = false;
};

// Installs a sink for one scope.
class ScopedSink {
public:
    explicit ScopedSink(StatusSink* sink) { SetStatusSink(sink); }
    ~ScopedSink() { SetStatusSink(nullptr); }
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;
};

// Shows a document's scans as the window does, through the program-wide sink,
// so these tests read the order and figures of what a user would see.
class StatusTextsObserver : public ScanObserver {
public:
    void ScanStarted(const char* path) override { SetStatusText(1, "%s", path); }
    void ScanProgressed(const ScanProgress& progress) override {
        StatusText text;
        ProgressStatusText(text, progress.bytes, progress.referenceSize, progress.files,
                           progress.folders);
        SetStatusText(0, "%s", text);
    }
    void ScanEnded(const ScanEnding& ending) override {
        StatusText text;
        CompletionStatusText(text, ending.files, ending.folders);
        ShowFinalStatusText(0, ending.how == ScanEnd::Cancelled ? kScanCancelledText : text);
    }
    void ScanningChanged(bool scanning) override { SetScanControls(scanning); }
};

// Stateless, so every document of every test may share it.
inline ScanObserver* StatusTexts() {
    static StatusTextsObserver observer;
    return &observer;
}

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
