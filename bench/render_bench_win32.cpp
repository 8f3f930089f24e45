// Times the map's repaint and hover under Wine, on a seeded tree of folders
// in memory shown in a view of WIDTH x HEIGHT (the pictures grown to it, so
// the screen must be that large), fitted to the root, zoomed in ten steps and
// scrolled:
//   a full repaint (map, label, compose, copy to the window) with the pruned
//   paint walk, against the same pass visiting every node;
//   a label repaint (a hover without its hit test), and a whole hover.
// Medians per call, and the bytes the three pictures hold. Exits 1 when a
// pruned map differs from the full walk's, or a hover's compose from the full
// compose.
//
//   render-bench.exe [FOLDERS] [SEED] [WIDTH] [HEIGHT]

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
#include "view/map_painter_win32.h"
#include "view/offscreen_pictures_win32.h"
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

std::vector<uint32_t> PicturePixels(const OffscreenPictures& pictures, HDC picture) {
    std::vector<uint32_t> pixels(size_t(pictures.Width()) * pictures.Height());
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pictures.Width();
    info.bmiHeader.biHeight = -pictures.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(picture, OBJ_BITMAP));
    GetDIBits(picture, bitmap, 0, pictures.Height(), pixels.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

// What a picture's bitmap holds, as the system keeps it.
size_t PictureBytes(HDC picture) {
    BITMAP bitmap = {};
    if (!GetObjectA(GetCurrentObject(picture, OBJ_BITMAP), sizeof bitmap, &bitmap)) return 0;
    return size_t(bitmap.bmWidthBytes) * bitmap.bmHeight;
}

HWND CreateBenchWindow(int width, int height) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VellumapRenderBench";
    RegisterClassA(&windowClass);
    HWND window =
        CreateWindowExA(0, windowClass.lpszClassName, "render bench", WS_POPUP | WS_VISIBLE, 0, 0,
                        width, height, nullptr, nullptr, windowClass.hInstance, nullptr);
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    const int32_t folders = argc > 1 ? atoi(argv[1]) : 1000000;
    const uint64_t seed = argc > 2 ? strtoull(argv[2], nullptr, 10) : 1;
    const int width = argc > 3 ? atoi(argv[3]) : 3840;
    const int height = argc > 4 ? atoi(argv[4]) : 2160;
    if (folders < 1 || width < 1 || height < 1) {
        fprintf(stderr, "usage: render-bench.exe [FOLDERS] [SEED] [WIDTH] [HEIGHT]\n");
        return 2;
    }
    HWND window = CreateBenchWindow(width, height);
    OffscreenPictures pictures;
    if (!window || !pictures.Create(window) || !pictures.Hold(window, width, height)) {
        fprintf(stderr, "render-bench: no window or pictures of %d x %d\n", width, height);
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
    view.Resize(width + ZoomView::kWidthMargin, height + ZoomView::kHeightMargin);
    view.Fit(root);

    std::vector<double> pruned;
    std::vector<double> full;
    std::vector<double> label;
    std::vector<double> hover;
    int mismatches = 0;
    int composeMismatches = 0;
    std::uniform_int_distribution<int32_t> column(0, view.ColumnOf(maxDepth + 1));
    std::uniform_int_distribution<int32_t> row(0, view.Height() - 1);
    // Fitted, then each of ten zoom steps, each also scrolled half a view down.
    for (int step = 0; step <= 10; ++step) {
        if (step > 0) view.Zoom(1);  // no surface: the view's own repaint does nothing
        for (int scrolled = 0; scrolled < 2; ++scrolled) {
            if (scrolled) view.Scroll(SB_PAGEDOWN, 0);  // half a view down
            for (int repeat = 0; repeat < 3; ++repeat) {
                Clock::time_point start = Clock::now();
                painter.PaintMap(pictures, MapPainter::Walk::EveryNode);
                painter.PaintLabel(pictures);
                painter.Present(pictures, window);
                full.push_back(Milliseconds(start));
                const std::vector<uint32_t> reference = PicturePixels(pictures, pictures.Map());

                start = Clock::now();
                painter.PaintMap(pictures);
                painter.PaintLabel(pictures);
                painter.Present(pictures, window);
                pruned.push_back(Milliseconds(start));
                if (PicturePixels(pictures, pictures.Map()) != reference) ++mismatches;
            }
            for (int repeat = 0; repeat < 5; ++repeat) {
                const int32_t x = column(random);
                const int32_t y = row(random);
                FolderNode* node = nullptr;
                view.NodeAt(x, y, &node, nullptr);
                view.ShowLabel(node ? node->DisplayName() : "", x, y);
                Clock::time_point start = Clock::now();
                painter.PaintLabel(pictures);
                painter.PresentLabel(pictures, window);
                label.push_back(Milliseconds(start));
                start = Clock::now();
                node = nullptr;
                view.NodeAt(x, y, &node, nullptr);
                view.ShowLabel(node ? node->DisplayName() : "", x, y);
                painter.PaintLabel(pictures);
                painter.PresentLabel(pictures, window);
                hover.push_back(Milliseconds(start));
                if (repeat == 0) {
                    // The hover's compose against the full one, once per view.
                    const std::vector<uint32_t> hovered =
                        PicturePixels(pictures, pictures.Screen());
                    painter.Present(pictures, window);
                    if (PicturePixels(pictures, pictures.Screen()) != hovered) ++composeMismatches;
                }
            }
        }
    }
    const size_t pictureBytes = PictureBytes(pictures.Screen()) + PictureBytes(pictures.Map()) +
                                PictureBytes(pictures.Label());
    printf(
        "folders=%d view=%dx%d pictures=%dx%d max_depth=%d repaint_ms=%.2f "
        "full_walk_repaint_ms=%.2f label_ms=%.2f hover_ms=%.2f passes=%zu picture_bytes=%zu\n",
        folders, view.Width(), view.Height(), pictures.Width(), pictures.Height(), maxDepth,
        Median(pruned), Median(full), Median(label), Median(hover), pruned.size(), pictureBytes);
    DestroyWindow(window);
    if (mismatches != 0) {
        fprintf(stderr, "render-bench: %d pruned maps differ from the full walk's\n", mismatches);
        return 1;
    }
    if (composeMismatches != 0) {
        fprintf(stderr, "render-bench: %d hovers composed other than the full compose\n",
                composeMismatches);
        return 1;
    }
    return 0;
}
