#pragma once
// Where the view state shows itself: the map window, its scroll bar and its
// place in the main window. The Windows program draws and moves real windows;
// tests record the calls.

class ViewSurface {
public:
    virtual ~ViewSurface() = default;
    // Draws the whole tree and the hover label and shows them. The caller
    // holds the tree.
    virtual void RepaintAll() = 0;
    // Redraws the hover label over the last map and shows it.
    virtual void RepaintLabel() = 0;
    // The vertical scroll bar over 0..1000 with the given page and position.
    virtual void SetScrollBar(int page, int position) = 0;
    virtual void MoveView(int x, int y, int width, int height) = 0;
    // The part of the moved view that shows the map, where it differs from
    // the size it was given (a window's edge and scroll bar take the rest);
    // false where it is all map.
    virtual bool DrawableSize(int* width, int* height) {
        (void)width;
        (void)height;
        return false;
    }
};
