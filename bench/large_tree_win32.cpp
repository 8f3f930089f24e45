// A drive of FOLDERS folders (20,000,000 by default) in a 32-bit process: the
// seeded tree is built in memory, sorted and laid out as a scan leaves it,
// each folder given its whole path as a scan gives it (D:\f0\f12...), then
// fitted to a view of 800 x 400 and repainted once. With the paths a folder
// costs about as much as a scanned one, and the tree needs more than the 2 GB
// a 32-bit program has without the large-address flag. Checks that every
// folder's children tile its span and that the root's column is painted from
// top to bottom; prints the times, the peak of private memory and the highest
// children block, which lies above 2 GB only when the program is large-address
// aware. Exits 1 when a check fails; running out of memory ends it too.
//
//   large-tree.exe [FOLDERS] [SEED]

#include <windows.h>
// Built on the types of <windows.h>, so after it.
#include <psapi.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "bench/synthetic_tree.h"
#include "scan/disk_document.h"
#include "view/map_painter_win32.h"
#include "view/offscreen_pictures_win32.h"
#include "view/zoom_view.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 800;
constexpr int kHeight = 400;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// What the tiling walk found.
struct TilingCheck {
    int64_t folders = 0;
    int64_t misplaced = 0;
    uintptr_t highestBlock = 0;
};

bool CheckTiling(TilingCheck& tiling, FolderNode* node) {
    ++tiling.folders;
    double p = node->position;
    double folders = 0.0;
    for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) {
        if (child->position != p) ++tiling.misplaced;
        p += child->Size();
        folders += child->Size();
    }
    if (folders != node->foldersSize) ++tiling.misplaced;
    if (FolderNode* first = node->ChildAt(0)) {
        const uintptr_t block = reinterpret_cast<uintptr_t>(first);
        if (block > tiling.highestBlock) tiling.highestBlock = block;
    }
    return false;
}

// Every folder below node gets its whole path, as a scan names them; false
// when a path does not fit.
bool NamePaths(FolderNode* node) {
    char path[1024];
    for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) {
        const int length = snprintf(path, sizeof path, "%s\\f%d", node->path.Text(), i);
        if (length < 0 || static_cast<size_t>(length) >= sizeof path) return false;
        child->path.Assign(path);
        if (!NamePaths(child)) return false;
    }
    return true;
}

HWND CreateMapWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VellumapLargeTree";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, windowClass.lpszClassName, "large tree", WS_POPUP | WS_VISIBLE, 0, 0,
                           kWidth, kHeight, nullptr, nullptr, windowClass.hInstance, nullptr);
}

// Rows of the map picture's column x that are still the background.
int BlankRows(const OffscreenPictures& pictures, int x, int rows) {
    int blank = 0;
    for (int y = 0; y < rows; ++y) {
        if ((GetPixel(pictures.Map(), x, y) & 0xFFFFFF) == 0) ++blank;
    }
    return blank;
}

size_t PeakPrivateBytes() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.PeakPagefileUsage;
}

}  // namespace

int main(int argc, char** argv) {
    const int32_t folders = argc > 1 ? atoi(argv[1]) : 20000000;
    const uint64_t seed = argc > 2 ? strtoull(argv[2], nullptr, 10) : 1;
    if (folders < 1) {
        fprintf(stderr, "usage: large-tree.exe [FOLDERS] [SEED]\n");
        return 2;
    }
    HWND window = CreateMapWindow();
    OffscreenPictures pictures;
    if (!window || !pictures.Create(window) || !pictures.Hold(window, kWidth, kHeight)) {
        fprintf(stderr, "large-tree: no window or pictures of %d x %d\n", kWidth, kHeight);
        return 2;
    }

    Clock::time_point start = Clock::now();
    std::mt19937_64 random(seed);
    int32_t maxDepth = 0;
    FolderNode* root = BuildSyntheticTree(folders, random, &maxDepth);
    const double buildSeconds = Seconds(start);

    start = Clock::now();
    root->path.Assign("D:");
    if (!NamePaths(root)) {
        fprintf(stderr, "large-tree: a path does not fit\n");
        return 1;
    }
    const double nameSeconds = Seconds(start);

    start = Clock::now();
    TilingCheck tiling;
    root->Walk(
        [&tiling](FolderNode* node, FolderNode*, int32_t) { return CheckTiling(tiling, node); },
        WalkOrder::ParentsFirst);
    const double checkSeconds = Seconds(start);

    DiskDocument document;
    document.SetRoot(root);
    auto owned = std::make_unique<ZoomView>(&document);
    ZoomView& view = *owned;
    document.AttachView(std::move(owned));
    MapPainter painter(&view);
    view.Resize(kWidth + ZoomView::kWidthMargin, kHeight + ZoomView::kHeightMargin);
    view.Fit(root);
    start = Clock::now();
    painter.PaintMap(pictures);
    painter.PaintLabel(pictures);
    painter.Present(pictures, window);
    const double repaintMs = 1000.0 * Seconds(start);
    // The root fills the fitted view's first column but its frame's last row.
    const int blank = BlankRows(pictures, view.ColumnOf(0) + 10, view.Height() - 1);

    printf(
        "folders=%lld max_depth=%d build_s=%.1f paths_s=%.1f tiling_check_s=%.1f repaint_ms=%.0f "
        "peak_private_mb=%zu highest_block=0x%08zx\n",
        static_cast<long long>(tiling.folders), maxDepth, buildSeconds, nameSeconds, checkSeconds,
        repaintMs, PeakPrivateBytes() >> 20, static_cast<size_t>(tiling.highestBlock));
    DestroyWindow(window);
    int status = 0;
    if (tiling.folders != folders) {
        fprintf(stderr, "large-tree: the walk met %lld folders of %d\n",
                static_cast<long long>(tiling.folders), folders);
        status = 1;
    }
    if (tiling.misplaced != 0) {
        fprintf(stderr, "large-tree: %lld children do not tile their parent\n",
                static_cast<long long>(tiling.misplaced));
        status = 1;
    }
    if (blank != 0) {
        fprintf(stderr, "large-tree: %d rows of the root's column are not painted\n", blank);
        status = 1;
    }
    return status;
}
