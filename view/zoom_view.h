#pragma once
// The view state of the map: which bytes of the tree's one axis show on which
// pixel rows (a scale in pixels per byte and the byte position at the top),
// and which depth on which column. Its operations are called with the tree
// held (see DiskDocument); those that change the mapping repaint.

#include <cstdint>

#include "foundation/text_string.h"
#include "scan/disk_document.h"
#include "view/view_surface.h"

class ZoomView : public DocumentView {
public:
    static constexpr int kColumnWidth = 120;
    static constexpr double kInitialScale = 1e-7;  // one pixel per ten million bytes
    // A node of at most this many bytes is fitted at the initial scale.
    static constexpr double kSmallestFitted = 100.0;
    static constexpr double kZoomIn = 1.5;
    static constexpr double kZoomOut = 0.6700000166893005;  // 0.67 in single precision
    static constexpr int kScrollRange = 1000;               // the scroll bar counts thousandths
    static constexpr int kSmallestPage = 15;
    // The map window's place in the main window and the frame around it.
    static constexpr int kViewLeft = 10;
    static constexpr int kViewTop = 50;
    static constexpr int kWidthMargin = 20;
    static constexpr int kHeightMargin = 130;
    static constexpr int kNoLabel = -1000;

    explicit ZoomView(DiskDocument* document);
    ~ZoomView() override;
    ZoomView(const ZoomView&) = delete;
    ZoomView& operator=(const ZoomView&) = delete;

    void SetSurface(ViewSurface* newSurface) { surface = newSurface; }

    // The row of a byte position; rows beyond the 32-bit range saturate, so a
    // far-away node never lands on a visible row.
    int32_t RowOf(double position) const;
    int32_t ColumnOf(int32_t depth) const { return kColumnWidth * depth; }

    // The innermost node under the point, with its parent; false when there
    // is none. Records the point as the hover point in every case.
    bool NodeAt(int32_t x, int32_t y, FolderNode** node, FolderNode** parent);
    // Whether the hover point lies on the node's rows and columns, edges included.
    bool Contains(const FolderNode& node, int32_t depth) const;

    // Whether the node is tall enough and close enough to the view to be
    // drawn: at least two rows, and not a sliver of under ten rows at the top
    // or bottom edge.
    bool IsDrawable(const FolderNode& node) const;
    // Visits the drawable nodes of the subtree, children before their
    // parent; a node that is not drawable has no drawable descendant, since
    // children lie within their parent's span.
    void WalkDrawable(FolderNode* node, FolderNode* parent, int32_t depth, NodeVisitor visit) const;

    void Fit(FolderNode* node) override;
    void Zoom(int delta);
    // A WM_VSCROLL request; false for codes it does not handle, which also
    // end a thumb drag.
    bool Scroll(int request, int thumb);
    // Whether Scroll moves the map for this request code (line, page, thumb).
    static bool IsScrollRequest(int request) { return request >= 0 && request <= 5; }
    // Given the main window's client size: the map window goes inside the
    // frame around it, and the map takes that window's client area.
    void Resize(int clientWidth, int clientHeight) override;
    void Place(int clientWidth, int clientHeight) override;
    // Repaints the map and the label, and sets the scroll bar to match.
    void Redraw() override;
    void TreeTaken() override;
    // The guide goes with the first scan asked for.
    void ScanStarting() override;
    // Until then the empty map tells the user how to start one.
    void ShowGuide() { guideShown = true; }

    struct ScrollBarState {
        int page;
        int position;
    };
    ScrollBarState ScrollBar() const;
    void UpdateScrollBar();
    void RepaintLabel();
    // Redraws the map after a change of the tree; the scroll bar stays.
    void RepaintAll();

    // The hover label's text and place; neither repaints.
    void ShowLabel(const char* text, int32_t x, int32_t y);
    void HideLabel();
    // The folder that the folder menu acts on.
    void Select(FolderNode* folder) { selected = folder; }

    int32_t hoverX = 0;
    int32_t hoverY = 0;
    DiskDocument* document;
    int32_t height = 300;
    int32_t width = 0;
    double scale = kInitialScale;
    double top = 0.0;
    FolderNode* selected = nullptr;  // the folder that the folder menu acts on
    int32_t labelX = kNoLabel;
    int32_t labelY = kNoLabel;
    TextString hoverText;
    bool guideShown = false;

private:
    static constexpr int32_t kEdgeRows = 10;

    bool FindHit(FolderNode* node, FolderNode* parent, int32_t depth, FolderNode** found,
                 FolderNode** foundParent) const;

    ViewSurface* surface = nullptr;
};

// The scroll bar's last thumb-track position; -1 while no drag is under way.
extern int lastThumb;

// The program-wide view, set while a ZoomView exists.
extern ZoomView* theView;
