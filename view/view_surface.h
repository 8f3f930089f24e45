#pragma once
// Where the view state shows itself: the map window, its scroll bar and its
// place in the main window. The Windows program draws and moves real windows;
// tests record the calls.

#include <cstdint>

// The vertical scroll bar in its own units: 0 to range - 1, a page of page
// units, the thumb at position. Nothing can scroll when the page covers the
// range; the scroll bar is then disabled.
struct ScrollBarState {
    int32_t range;
    int32_t page;
    int32_t position;
    bool CanScroll() const { return range > page; }
    int32_t LastPosition() const { return range > page ? range - page : 0; }
};

class ViewSurface {
public:
    virtual ~ViewSurface() = default;
    // Draws the whole tree and the hover label and shows them. The caller
    // holds the tree.
    virtual void RepaintAll() = 0;
    // Redraws the hover label over the last map and shows it.
    virtual void RepaintLabel() = 0;
    virtual void SetScrollBar(const ScrollBarState& bar) = 0;
    virtual void MoveView(int x, int y, int width, int height) = 0;
    // The part of the moved view that shows the map, where it differs from
    // the size it was given (a window's edge and scroll bar take the rest);
    // false where it is all map.
    virtual bool DrawableSize(int* width, int* height) {
        (void)width;
        (void)height;
        return false;
    }
    // Where the pointer is over the shown map, in its pixels; false when it
    // is elsewhere.
    virtual bool PointerAt(int32_t* x, int32_t* y) {
        (void)x;
        (void)y;
        return false;
    }
};
