// Times the map's repaint and hover under Wine, on a seeded tree of folders
// in memory, fitted to the root, zoomed in ten steps and scrolled:
//   a full repaint (map, label, compose, copy to the window) with the pruned
//   paint walk, against the same pass visiting every node;
//   a label repaint (a hover without its hit test), and a whole hover.
// Medians per call. Exits 1 when a pruned map differs from the full walk's.
//
//   render-bench.exe [FOLDERS] [SEED]

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "bench/synthetic_tree.h"
#include "scan/disk_document.h"
#include "view/map_commands.h"
#include "view/map_painter.h"
#include "view/offscreen_pictures.h"
#include "view/zoom_view.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0.0 : samples[samples.size() / 2];
}

std::vector<uint32_t> MapPixels(HDC map) {
    std::vector<uint32_t> pixels(size_t(OffscreenPictures::kWidth) * OffscreenPictures::kHeight);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = OffscreenPictures::kWidth;
    info.bmiHeader.biHeight = -OffscreenPictures::kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(map, OBJ_BITMAP));
    GetDIBits(map, bitmap, 0, OffscreenPictures::kHeight, pixels.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

HWND CreateBenchWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VellumapRenderBench";
    RegisterClassA(&windowClass);
    HWND window =
        CreateWindowExA(0, windowClass.lpszClassName, "render bench", WS_POPUP | WS_VISIBLE, 0, 0,
                        1000, 700, nullptr, nullptr, windowClass.hInstance, nullptr);
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    const int32_t folders = argc > 1 ? atoi(argv[1]) : 1000000;
    const uint64_t seed = argc > 2 ? strtoull(argv[2], nullptr, 10) : 1;
    if (folders < 1) {
        fprintf(stderr, "usage: render-bench.exe [FOLDERS] [SEED]\n");
        return 2;
    }
    HWND window = CreateBenchWindow();
    OffscreenPictures pictures;
    if (!window || !pictures.Create(window)) {
        fprintf(stderr, "render-bench: no window or pictures\n");
        return 2;
    }

    DiskDocument document;
    std::mt19937_64 random(seed);
    int32_t maxDepth = 0;
    FolderNode* root = BuildSyntheticTree(folders, random, &maxDepth);
    document.SetRoot(root);
    auto owned = std::make_unique<ZoomView>(&document);
    ZoomView& view = *owned;
    document.AttachView(std::move(owned));
    MapPainter painter(&view);
    view.Resize(1000 + 20, 700 + 130);
    view.Fit(root);

    std::vector<double> pruned;
    std::vector<double> full;
    std::vector<double> label;
    std::vector<double> hover;
    int mismatches = 0;
    std::uniform_int_distribution<int32_t> column(0, view.ColumnOf(maxDepth + 1));
    std::uniform_int_distribution<int32_t> row(0, view.height - 1);
    // Fitted, then each of ten zoom steps, each also scrolled half a view down.
    for (int step = 0; step <= 10; ++step) {
        if (step > 0) view.scale *= ZoomView::kZoomIn;
        for (int scrolled = 0; scrolled < 2; ++scrolled) {
            if (scrolled) view.top += view.height / 2.0 / view.scale;
            for (int repeat = 0; repeat < 3; ++repeat) {
                Clock::time_point start = Clock::now();
                painter.PaintMap(pictures, MapPainter::Walk::EveryNode);
                painter.PaintLabel(pictures);
                painter.Present(pictures, window);
                full.push_back(Milliseconds(start));
                const std::vector<uint32_t> reference = MapPixels(pictures.Map());

                start = Clock::now();
                painter.PaintMap(pictures);
                painter.PaintLabel(pictures);
                painter.Present(pictures, window);
                pruned.push_back(Milliseconds(start));
                if (MapPixels(pictures.Map()) != reference) ++mismatches;
            }
            for (int repeat = 0; repeat < 5; ++repeat) {
                const int32_t x = column(random);
                const int32_t y = row(random);
                FolderNode* node = nullptr;
                view.NodeAt(x, y, &node, nullptr);
                view.hoverText.Assign(node ? node->DisplayName() : "");
                view.labelX = x;
                view.labelY = y;
                Clock::time_point start = Clock::now();
                painter.PaintLabel(pictures);
                painter.Present(pictures, window);
                label.push_back(Milliseconds(start));
                start = Clock::now();
                node = nullptr;
                view.NodeAt(x, y, &node, nullptr);
                view.hoverText.Assign(node ? node->DisplayName() : "");
                painter.PaintLabel(pictures);
                painter.Present(pictures, window);
                hover.push_back(Milliseconds(start));
            }
        }
    }
    printf(
        "folders=%d max_depth=%d repaint_ms=%.2f full_walk_repaint_ms=%.2f label_ms=%.2f "
        "hover_ms=%.2f "
        "passes=%zu\n",
        folders, maxDepth, Median(pruned), Median(full), Median(label), Median(hover),
        pruned.size());
    DestroyWindow(window);
    if (mismatches != 0) {
        fprintf(stderr, "render-bench: %d pruned maps differ from the full walk's\n", mismatches);
        return 1;
    }
    return 0;
}
