#pragma once
// Draws the tree and the hover label into the offscreen pictures and shows
// them in the view window. Each node is drawn by the painter, which the walk
// calls once per node, children before their parent.

#include <windows.h>

#include <cstdint>

#include "model/folder_node.h"
#include "view/map_colours.h"
#include "view/offscreen_pictures_win32.h"
#include "view/zoom_view.h"

class BoxLabel;

class MapPainter {
public:
    static constexpr int kMinimumRows = 2;  // a node of fewer rows is not drawn

    explicit MapPainter(ZoomView* view) : view(view) {}
    MapPainter(const MapPainter&) = delete;
    MapPainter& operator=(const MapPainter&) = delete;

    // Which nodes a pass visits: the drawable ones, or every node (the same
    // picture, slower; kept to check the first against).
    enum class Walk { Drawable, EveryNode };
    // The whole tree into the map picture. The caller holds the tree.
    void PaintMap(const OffscreenPictures& pictures, Walk walk = Walk::Drawable);
    // The hover label into the label picture.
    void PaintLabel(const OffscreenPictures& pictures);
    // The map with the label laid over it into the screen picture, then onto
    // the window.
    void Present(const OffscreenPictures& pictures, HWND window);
    // The same for a new label over an unchanged map: only the old and the
    // new label's rectangles are composed and copied (the screen picture
    // ends the same as after Present).
    void PresentLabel(const OffscreenPictures& pictures, HWND window);

private:
    // What one PaintMap pass draws with; owned by the pass.
    struct Pass {
        HDC context;
        HBRUSH folderFrame;
        HBRUSH itemFrame;
        HBRUSH newFolder;  // the outline of a folder new since a saved scan
        const BoxLabel* labels;
    };
    // Draws one node of the pass.
    void PaintNode(const Pass& pass, const FolderNode& node, int32_t depth) const;

    ZoomView* view;
    // Where the last compose put the label in the screen picture.
    RECT presentedLabel = {0, 0, 0, 0};
};

// printf-style text, cut to 255 characters.
void TextOutF(HDC context, int x, int y, const char* format, ...)
    __attribute__((format(gnu_printf, 4, 5)));

COLORREF ToColorRef(const Rgb& colour);

// The hover label's picture at the DPI: 200 x 40 at 96, within the label
// picture's 1600 x 1200 up to 768 DPI.
SIZE LabelSize(const PixelScale& pixels);
