/*
 * Connects a MapPainter to one window and its offscreen pictures. It repaints everything or only
 * the label, and it carries the view's scroll bar, size and pointer queries to the window. Calls
 * that change the window raise changingWindow for their duration through ChangingWindow, so the
 * count is above zero while the window reacts to them.
 */
#include "view/map_renderer_win32.h"

namespace {

// Counts a window change for one scope.
class ChangingWindow {
public:
    // Increments on construction and decrements on destruction, so nested changes stack and every
    // exit restores the count.
    explicit ChangingWindow(int* depth) : depth(depth) { ++*depth; }
    ~ChangingWindow() { --*depth; }
    ChangingWindow(const ChangingWindow&) = delete;
    ChangingWindow& operator=(const ChangingWindow&) = delete;

private:
    int* depth;
};

}  // namespace

MapRenderer::MapRenderer(ZoomView* view, HWND window, OffscreenPictures* pictures)
    : painter(view), window(window), pictures(pictures) {}

void MapRenderer::RepaintAll() {
    // The map and the label must both be painted before Present composes them.
    painter.PaintMap(*pictures);
    painter.PaintLabel(*pictures);
    painter.Present(*pictures, window);
}

void MapRenderer::RepaintLabel() {
    // Only the label changed, so the map picture is reused and only the label's old and new areas
    // are copied to the window.
    painter.PaintLabel(*pictures);
    painter.PresentLabel(*pictures, window);
}

void MapRenderer::SetScrollBar(const ScrollBarState& bar) {
    const ChangingWindow changing(&changingWindow);
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    // Disabled rather than hidden when nothing can scroll, so that the map's
    // width stays the same.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    // The range covers rows 0 to range-1. For example, range 1000 with page 250 lets the position
    // run from 0 to 750.
    info.nMax = bar.range - 1;
    info.nPage = static_cast<UINT>(bar.page);
    info.nPos = bar.position;
    SetScrollInfo(window, SB_VERT, &info, TRUE);
}

void MapRenderer::MoveView(int x, int y, int width, int height) {
    const ChangingWindow changing(&changingWindow);
    MoveWindow(window, x, y, width, height, TRUE);
    // The pictures are sized to the client area after the move, not to the outer size that was
    // passed in.
    RECT client = {};
    GetClientRect(window, &client);
    // Failing that, the map is drawn within the pictures there are.
    pictures->Hold(window, client.right, client.bottom);
}

bool MapRenderer::DrawableSize(int* width, int* height) {
    RECT client = {};
    if (!GetClientRect(window, &client)) return false;
    *width = client.right;
    *height = client.bottom;
    return true;
}

bool MapRenderer::PointerAt(int32_t* x, int32_t* y) {
    POINT pointer = {};
    RECT client = {};
    // False when the window is hidden or the pointer lies outside the client area. PtInRect counts
    // the right and bottom edges as outside.
    if (!IsWindowVisible(window) || !GetCursorPos(&pointer) || !ScreenToClient(window, &pointer) ||
        !GetClientRect(window, &client) || !PtInRect(&client, pointer)) {
        return false;
    }
    *x = pointer.x;
    *y = pointer.y;
    return true;
}
