#pragma once
// The view's surface in the program: the painter over the offscreen pictures,
// the window's scroll bar and its place in the main window.

#include <windows.h>

#include "view/map_painter_win32.h"
#include "view/offscreen_pictures_win32.h"
#include "view/view_surface.h"

class MapRenderer : public ViewSurface {
public:
    MapRenderer(ZoomView* view, HWND window, OffscreenPictures* pictures);

    // The map, the label and the composed picture; the caller holds the tree.
    void RepaintAll() override;
    // The label over the last map, with no walk of the tree.
    void RepaintLabel() override;
    void SetScrollBar(const ScrollBarState& bar) override;
    // Moves the window and lets the pictures grow to its client area.
    void MoveView(int x, int y, int width, int height) override;
    // The window's client area: inside its edge and scroll bar.
    bool DrawableSize(int* width, int* height) override;
    // The pointer over the window's client area, while the window shows.
    bool PointerAt(int32_t* x, int32_t* y) override;

    // While the view itself moves the window or sets its scroll bar, the
    // WM_SIZE that the system sends back is answered by the operation under
    // way (it holds the tree, and repaints and sets the scroll bar itself).
    bool IsChangingWindow() const { return changingWindow > 0; }

private:
    MapPainter painter;
    HWND window;
    OffscreenPictures* pictures;
    int changingWindow = 0;
};
