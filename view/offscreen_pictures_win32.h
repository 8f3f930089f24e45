#pragma once
// The renderer's three offscreen pictures with their memory contexts and the
// label font: the map, the small hover label, and the screen picture into
// which both are composed and from which the window is copied. The map and
// the screen picture start at 1600 x 1200 and grow with the view window.

#include <windows.h>

#include "view/gdi_handles_win32.h"

// A bitmap selected into a memory context of its own for its whole life.
class OffscreenPicture {
public:
    OffscreenPicture() = default;
    ~OffscreenPicture();
    OffscreenPicture(const OffscreenPicture&) = delete;
    OffscreenPicture& operator=(const OffscreenPicture&) = delete;

    // Takes the context and the bitmap (either may be null: nothing to draw on).
    void Adopt(HDC context, HBITMAP bitmap);
    // Swaps the two pictures, context and bitmap alike.
    void Swap(OffscreenPicture& other);
    HDC Context() const { return context; }
    bool HasBitmap() const { return bitmap != nullptr; }

private:
    HDC context = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;  // what the context held before, put back at the end
};

class OffscreenPictures {
public:
    // The smallest size of the map and screen pictures, and the label's.
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 1200;
    static constexpr int kLabelWidth = 200;
    static constexpr int kLabelHeight = 40;
    // The label font's cell height at 96 DPI.
    static constexpr int kLabelFontHeight = 14;

    // Pictures compatible with the window's context, the label font of the
    // given cell height; false when the screen or the map picture's context
    // could not be made (whatever was made is released with the object).
    bool Create(HWND compatibleWith, int fontHeight = kLabelFontHeight);
    // A label font of another cell height (a new DPI); on failure the
    // present one stays.
    void SetLabelFontHeight(int fontHeight);

    // Makes the map and screen pictures hold a view of the given size: new
    // ones of that size (at least 1600 x 1200, at most the virtual screen)
    // when it is larger than the present ones. When the memory cannot be had
    // the present pictures stay, and false is returned. Their content is
    // lost either way the size changes: the caller repaints.
    bool Hold(HWND compatibleWith, int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    HDC Screen() const { return screen.Context(); }
    HDC Map() const { return map.Context(); }
    HDC Label() const { return label.Context(); }
    HFONT LabelFont() const { return labelFont.Get(); }

private:
    // The font outlives the contexts it is selected into: members end in
    // reverse order, so the contexts are deleted first.
    OwnedFont labelFont;
    OffscreenPicture screen;
    OffscreenPicture label;
    OffscreenPicture map;
    int width = 0;
    int height = 0;
};
