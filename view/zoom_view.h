#pragma once
// The view state of the map: which bytes of the tree's one axis show on which
// pixel rows (a scale in pixels per byte and the byte position at the top),
// and which depth on which column. Its operations are called with the tree
// held (see DiskDocument); those that change the mapping repaint.

#include <cstdint>
#include <vector>

#include "foundation/text_string.h"
#include "model/layout.h"
#include "scan/disk_document.h"
#include "view/growth_tint.h"
#include "view/pixel_scale.h"
#include "view/view_surface.h"

// Its pixel sizes below are those at 96 DPI; the view draws them at the
// window's DPI (SetDpi).
class ZoomView : public DocumentView {
public:
    static constexpr int kColumnWidth = 120;
    static constexpr double kInitialScale = 1e-7;  // one pixel per ten million bytes
    // A node of at most this many bytes is fitted at the initial scale.
    static constexpr double kSmallestFitted = 100.0;
    static constexpr double kZoomIn = 1.5;
    static constexpr double kZoomOut = 0.6700000166893005;  // 0.67 in single precision
    // The scroll bar counts pixels up to this many; a taller tree is scaled
    // onto it. Well inside 32 bits, so that no range or sum of a scroll bar
    // can overflow.
    static constexpr int32_t kScrollLimit = 1 << 30;
    // The map window's place in the main window and the frame around it.
    static constexpr int kViewLeft = 10;
    static constexpr int kViewTop = 50;
    static constexpr int kWidthMargin = 20;
    static constexpr int kHeightMargin = 130;
    static constexpr int kNoLabel = -1000;

    explicit ZoomView(DiskDocument* document);
    ZoomView(const ZoomView&) = delete;
    ZoomView& operator=(const ZoomView&) = delete;

    void SetSurface(ViewSurface* newSurface) { surface = newSurface; }
    DiskDocument* Document() const { return document; }

    // The map's size in pixels, and its mapping: pixels per byte, and the
    // byte on the top row.
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    double Scale() const { return scale; }
    double Top() const { return top; }
    // The scroll bar's last thumb-track position; -1 while no drag is under way.
    int LastThumb() const { return lastThumb; }
    // Puts the mapping as given: no bound, no repaint, and a fit is kept
    // (tests and benchmarks place the view with it).
    void SetMapping(double newScale, double newTop) {
        scale = newScale;
        top = newTop;
    }

    // The row of a byte position; rows beyond the 32-bit range saturate, so a
    // far-away node never lands on a visible row.
    int32_t RowOf(double position) const;
    // The left edge of a depth's column, and the middle of it. The columns
    // share the map's width when the depth drawn leaves room (see
    // ShareWidth), else each is the minimum wide.
    int32_t ColumnOf(int32_t depth) const;
    int32_t ColumnMiddle(int32_t depth) const {
        return ColumnOf(depth) + (ColumnOf(depth + 1) - ColumnOf(depth)) / 2;
    }
    // How many columns share the width; 0 while each is the minimum wide.
    int32_t SharedColumns() const { return sharedColumns; }

    // The window's DPI, which the pixel sizes below follow. It changes no
    // row or byte: the caller places the view again (Resize).
    void SetDpi(int dpi) { pixels = PixelScale(dpi); }
    const PixelScale& Pixels() const { return pixels; }
    int32_t MinimumColumnWidth() const { return pixels(kColumnWidth); }
    int ViewTop() const { return pixels(kViewTop); }
    int HeightMargin() const { return pixels(kHeightMargin); }

    // The innermost node under the point, with its parent; false when there
    // is none. Records the point as the hover point in every case.
    bool NodeAt(int32_t x, int32_t y, FolderNode** node, FolderNode** parent);
    int32_t HoverX() const { return hoverX; }
    int32_t HoverY() const { return hoverY; }
    // Whether the hover point lies on the node's rows and columns, edges included.
    bool Contains(const FolderNode& node, int32_t depth) const;

    // Whether the node is tall enough and close enough to the view to be
    // drawn: at least two rows, and not a sliver of under ten rows at the top
    // or bottom edge.
    bool IsDrawable(const FolderNode& node) const;
    // Visits the drawable nodes of the subtree, children before their
    // parent; a node that is not drawable has no drawable descendant, since
    // children lie within their parent's span.
    // visit(node, parent, depth) is called for each; what it answers is ignored.
    template <class Visit>
    void WalkDrawable(FolderNode* node, FolderNode* parent, int32_t depth, Visit&& visit) const;

    // Shows the node from its first row to the last; never smaller than the
    // whole tree fitted. The view stays fitted to it through resizes until
    // it is zoomed or scrolled.
    void Fit(FolderNode* node) override;
    // One wheel step about the given row of the view: the byte on that row
    // stays there, unless the view would leave the tree. Zooming out stops
    // at the whole tree fitted.
    void Zoom(int delta, int32_t pointerRow = 0);
    // A wheel step that came while a scan held the tree: the scan's next
    // renewal zooms by it, about the row last given. Needs no tree.
    void QueueZoom(int delta, int32_t pointerRow);
    // A WM_VSCROLL request, the thumb in the scroll bar's units; false for
    // codes it does not handle, which also end a thumb drag.
    bool Scroll(int request, int thumb);
    // Whether Scroll moves the map for this request code (line, page, thumb).
    static bool IsScrollRequest(int request) { return request >= 0 && request <= 5; }
    // Given the main window's client size: the map window goes inside the
    // frame around it, and the map takes that window's client area. A
    // fitted view is fitted again; else the byte at the top stays there.
    void Resize(int clientWidth, int clientHeight) override;
    void Place(int clientWidth, int clientHeight) override;
    // Repaints the map and the label, and sets the scroll bar to match.
    void Redraw() override;
    void TreeTaken() override;
    void ShowPartial(FolderNode* root, bool first) override;
    // The guide goes with the first scan asked for.
    void ScanStarting() override;
    // Until then the empty map tells the user how to start one.
    void ShowGuide() { guideShown = true; }
    // An error of the user's last action that no dialog answers (a drop, a
    // path given at start), drawn over the map, where no hover replaces it,
    // until the next scan, open or command; neither repaints.
    void ShowNotice(const char* text) { notice.Assign(text); }
    // Whether there was one to take away.
    bool ClearNotice();

    // The scale at which the whole tree fits the view: the least a zoom
    // goes to.
    double SmallestScale() const;
    // The bounds of the top: the tree's first byte, and the byte one view
    // above its end (the first byte when the tree is shorter than the view).
    double LowestTop() const;
    double HighestTop() const;
    // Moves the top within those bounds.
    void ClampTop();
    // Whether a resize fits the view again.
    bool IsFitted() const { return fitted; }
    // The shallowest node whose span the view is fitted to; null when it is
    // not fitted.
    FolderNode* FittedNode() const;

    // The scroll bar over the tree: its pixels at the current scale, the
    // view's height a page, the top's place the position.
    ScrollBarState ScrollBar() const;
    // The top for a thumb position of that scroll bar; both ends exact.
    double TopAtThumb(int32_t thumb) const;
    void UpdateScrollBar();
    void RepaintLabel();
    // Redraws the map after a change of the tree; the scroll bar stays.
    void RepaintAll();

    // The pointer's place over the shown map; false when it is elsewhere.
    bool PointerAt(int32_t* x, int32_t* y) const { return surface && surface->PointerAt(x, y); }

    // The hover label's text and place; neither repaints.
    void ShowLabel(const char* text, int32_t x, int32_t y);
    void HideLabel();
    const TextString& HoverText() const { return hoverText; }
    int32_t LabelX() const { return labelX; }
    int32_t LabelY() const { return labelY; }
    bool GuideShown() const { return guideShown; }
    const TextString& Notice() const { return notice; }

    // The node the label and status bar name: under the pointer, or put
    // there by the keys at a point of their own, where it stays through
    // zooms and scrolls.
    FolderNode* Hovered() const { return hovered; }
    bool HoverIsFromKeys() const { return hoverFromKeys; }
    void HoverFromPointer(FolderNode* node) {
        hovered = node;
        hoverFromKeys = false;
    }
    void HoverFromKeys(FolderNode* node, int32_t x, int32_t y) {
        hoverX = x;
        hoverY = y;
        hovered = node;
        hoverFromKeys = true;
    }
    // Lets go of a node that a change of the tree may move; where the hover
    // came from stays.
    void DropHovered() { hovered = nullptr; }

    // The folder that the folder menu acts on.
    void Select(FolderNode* folder) { selected = folder; }
    FolderNode* Selected() const { return selected; }

    // The comparison with a saved scan; a tree taken by a scan or an open
    // clears it.
    GrowthTint& Growth() { return growth; }
    const GrowthTint& Growth() const { return growth; }
    // Scrolls a node that lies wholly outside the view into it, at the
    // current scale: in the middle when it fits, else from its first row.
    void Reveal(const FolderNode& node);

private:
    static constexpr int32_t kEdgeRows = 10;

    double FitScale(double size) const;
    // Zoom without the repaint.
    void ZoomStep(int delta, int32_t pointerRow);
    // The scroll bar's units per pixel of the tree: 1, or less for a tree
    // taller than the limit.
    double UnitsPerPixel() const;
    // Forgets the fit once the scale or the top has changed.
    void KeepFitIf(double oldScale, double oldTop);
    // Widens the columns to share the map's width among the depths that
    // can be drawn at the current scale, when they leave room.
    void ShareWidth();

    // Lays out the children of the node and of every drawable node below it.
    void LayOutDrawable(FolderNode* node);
    bool FindHit(FolderNode* node, FolderNode* parent, int32_t depth, FolderNode** found,
                 FolderNode** foundParent) const;

    int32_t hoverX = 0;
    int32_t hoverY = 0;
    DiskDocument* document;
    int32_t height = 300;
    int32_t width = 0;
    double scale = kInitialScale;
    double top = 0.0;
    FolderNode* selected = nullptr;
    FolderNode* hovered = nullptr;
    bool hoverFromKeys = false;
    int32_t labelX = kNoLabel;
    int32_t labelY = kNoLabel;
    TextString hoverText;
    bool guideShown = false;
    TextString notice;  // user-interface thread only
    GrowthTint growth;

    ViewSurface* surface = nullptr;
    PixelScale pixels;
    // The span of the last fit, while neither zoomed nor scrolled since: a
    // span of bytes rather than a node, which "Show files" may move.
    bool fitted = false;
    double fittedPosition = 0.0;
    double fittedSize = 0.0;
    // The tree shown is a running scan's, laid out only where it is drawn;
    // until the scan takes it back at its end.
    bool partialTree = false;
    int32_t sharedColumns = 0;                 // set by ShareWidth before every repaint
    std::vector<NodeRecordBytes> sortScratch;  // the layout's, kept between renewals

    // User-interface thread only, with or without the tree: the wheel's
    // steps since the last renewal (in minus out), and the pointer's row.
    // Any repaint with the tree held shows a newer map and drops them.
    int32_t queuedZoomSteps = 0;
    int32_t queuedZoomRow = 0;
    // User-interface thread only: the thumb of a drag under way, or -1.
    int lastThumb = -1;
};

template <class Visit>
void ZoomView::WalkDrawable(FolderNode* node, FolderNode* parent, int32_t depth,
                            Visit&& visit) const {
    if (!IsDrawable(*node)) return;
    for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) {
        WalkDrawable(child, node, depth + 1, visit);
    }
    visit(node, parent, depth);
}

// The document's map view; null while it has none (or one of another kind).
ZoomView* ViewOf(const DiskDocument* document);
