#include "view/zoom_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/layout.h"
#include "view/map_commands.h"

namespace {

constexpr int kLineStep = 100;
constexpr int kPageStep = 500;
constexpr double kStepUnit = 1000.0;

enum ScrollRequest {
    kLineUp = 0,
    kLineDown = 1,
    kPageUp = 2,
    kPageDown = 3,
    kThumbPosition = 4,
    kThumbTrack = 5,
};

int32_t Saturate(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);  // truncates toward zero
}

// The deepest depth, down to the limit, of a node below this one that is
// taller than the given bytes; the node's own depth when none is.
int32_t DeepestTallerThan(const FolderNode& node, int32_t depth, int32_t limit, double bytes) {
    int32_t deepest = depth;
    for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) {
        if (deepest >= limit) break;
        if (child->Size() > bytes) {
            deepest = std::max(deepest, DeepestTallerThan(*child, depth + 1, limit, bytes));
        }
    }
    return deepest;
}

}  // namespace

ZoomView::ZoomView(DiskDocument* document) : document(document) {}

ZoomView* ViewOf(const DiskDocument* document) {
    return document ? dynamic_cast<ZoomView*>(document->View()) : nullptr;
}

int32_t ZoomView::RowOf(double position) const { return Saturate((position - top) * scale); }

int32_t ZoomView::ColumnOf(int32_t depth) const {
    if (sharedColumns > 0) {
        return Saturate(static_cast<double>(depth) * width / sharedColumns);
    }
    return Saturate(static_cast<double>(depth) * MinimumColumnWidth());
}

// The depth counted is the deepest that can be drawn anywhere in the tree at
// the current scale, not only within the rows in view: a scroll then never
// moves a column, and a wheel step changes them only when a level's largest
// box grows tall enough to draw or shrinks below it, so most steps keep the
// columns put. The tree's full depth would not do: its deepest folders are
// too thin to draw at a fit, and would leave most of the width to empty
// columns. A node of at most one row's bytes is never drawn (see IsDrawable).
void ZoomView::ShareWidth() {
    sharedColumns = 0;
    const FolderNode* root = document->Root();
    const int32_t minimum = MinimumColumnWidth();
    if (root == nullptr || width <= 0 || minimum <= 0 || !(scale > 0.0)) return;
    const double rowBytes = 1.0 / scale;
    if (!(root->Size() > rowBytes)) return;
    const int32_t fitting = width / minimum;
    // Deeper than the minimum widths hold: the columns stay the minimum.
    const int32_t deepest = DeepestTallerThan(*root, 0, fitting, rowBytes);
    if (deepest < fitting) sharedColumns = deepest + 1;
}

bool ZoomView::Contains(const FolderNode& node, int32_t depth) const {
    return ColumnOf(depth) <= hoverX && hoverX <= ColumnOf(depth + 1) &&
           RowOf(node.position) <= hoverY && hoverY <= RowOf(node.position + node.Size());
}

bool ZoomView::NodeAt(int32_t x, int32_t y, FolderNode** node, FolderNode** parent) {
    hoverX = x;
    hoverY = y;
    FolderNode* root = document->Root();
    return root != nullptr && FindHit(root, nullptr, 0, node, parent);
}

// A post-order walk for the innermost node holding the point, entering only
// the subtrees that can hold it: children tile their parent's span, so a
// child whose rows miss the point has no descendant that holds it, and no
// descendant lies left of the next column.
bool ZoomView::FindHit(FolderNode* node, FolderNode* parent, int32_t depth, FolderNode** found,
                       FolderNode** foundParent) const {
    // Only a drawn node of a lent tree has its children laid out.
    if (hoverX >= ColumnOf(depth + 1) && (!partialTree || IsDrawable(*node))) {
        for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) {
            if (RowOf(child->position) <= hoverY &&
                hoverY <= RowOf(child->position + child->Size()) &&
                FindHit(child, node, depth + 1, found, foundParent)) {
                return true;
            }
        }
    }
    if (!Contains(*node, depth)) return false;
    if (found) *found = node;
    if (foundParent) *foundParent = parent;
    return true;
}

bool ZoomView::IsDrawable(const FolderNode& node) const {
    const int32_t t = RowOf(node.position);
    const int32_t b = RowOf(node.position + node.Size());
    const int32_t edgeRows = pixels(kEdgeRows);
    return b >= edgeRows && t <= height - edgeRows && static_cast<int64_t>(b) - t > 1;
}

double ZoomView::FitScale(double size) const {
    return size > kSmallestFitted ? static_cast<double>(height) / size : kInitialScale;
}

double ZoomView::SmallestScale() const {
    const FolderNode* root = document->Root();
    return root ? FitScale(root->Size()) : 0.0;
}

double ZoomView::LowestTop() const {
    const FolderNode* root = document->Root();
    return root ? root->position : 0.0;
}

double ZoomView::HighestTop() const {
    const FolderNode* root = document->Root();
    // Compared in rows: in bytes, a fitted tree's end less a view can miss
    // its start by a rounding.
    if (!root || !(scale > 0.0) || height <= 0 || root->Size() * scale <= height) {
        return LowestTop();
    }
    return std::max(root->position, root->position + root->Size() - height / scale);
}

void ZoomView::ClampTop() {
    const double lowest = LowestTop();
    if (std::isnan(top) || top < lowest) top = lowest;
    const double highest = HighestTop();
    if (top > highest) top = highest;
}

void ZoomView::KeepFitIf(double oldScale, double oldTop) {
    if (scale != oldScale || top != oldTop) fitted = false;
}

void ZoomView::Fit(FolderNode* node) {
    if (node != nullptr) {
        fitted = true;
        fittedPosition = node->position;
        fittedSize = node->Size();
        scale = FitScale(fittedSize);
        // A node of a few bytes gets the initial scale, which must not make
        // the tree a strip shorter than the view.
        if (height > 0) scale = std::max(scale, SmallestScale());
        top = fittedPosition;
    }
    Redraw();
}

FolderNode* ZoomView::FittedNode() const {
    if (!fitted) return nullptr;
    FolderNode* node = document->Root();
    while (node != nullptr) {
        if (node->position == fittedPosition && node->Size() == fittedSize) return node;
        FolderNode* next = nullptr;
        for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) {
            if (child->position <= fittedPosition &&
                fittedPosition < child->position + child->Size()) {
                next = child;
                break;
            }
        }
        node = next;
    }
    return nullptr;
}

void ZoomView::Zoom(int delta, int32_t pointerRow) {
    ZoomStep(delta, pointerRow);
    Redraw();
}

void ZoomView::QueueZoom(int delta, int32_t pointerRow) {
    // Past this many steps a scale in or out shows nothing more.
    constexpr int32_t kMostQueuedSteps = 40;
    queuedZoomSteps = std::min(std::max(queuedZoomSteps + (delta > 0 ? 1 : -1), -kMostQueuedSteps),
                               kMostQueuedSteps);
    queuedZoomRow = pointerRow;
}

void ZoomView::ZoomStep(int delta, int32_t pointerRow) {
    const double oldScale = scale;
    const double oldTop = top;
    // About a row of the view: a pointer off it zooms about the nearest edge.
    const double row = std::min(std::max(pointerRow, 0), std::max(height, 0));
    if (scale > 0.0) {
        const double anchor = top + row / scale;
        scale *= delta > 0 ? kZoomIn : kZoomOut;
        // Out to the whole tree fitted, and no further; a view already
        // smaller (its window grew since) is not zoomed in by a step out.
        if (delta <= 0 && height > 0) scale = std::max(scale, std::min(oldScale, SmallestScale()));
        top = anchor - row / scale;
    } else {
        scale *= delta > 0 ? kZoomIn : kZoomOut;
    }
    ClampTop();
    KeepFitIf(oldScale, oldTop);
}

bool ZoomView::Scroll(int request, int thumb) {
    const double oldTop = top;
    double shift = 0.0;
    switch (request) {
        case kLineUp:
        case kLineDown:
        case kPageUp:
        case kPageDown: {
            const int step = request == kLineUp     ? -kLineStep
                             : request == kLineDown ? kLineStep
                             : request == kPageUp   ? -kPageStep
                                                    : kPageStep;
            // A view without rows has a scale of zero: nothing to move by.
            if (scale > 0.0) shift = (height * step / kStepUnit) / scale;
            break;
        }
        case kThumbPosition:
            lastThumb = -1;
            top = TopAtThumb(thumb);
            break;
        case kThumbTrack:
            lastThumb = thumb;
            top = TopAtThumb(thumb);
            break;
        default:
            lastThumb = -1;
            return false;
    }
    top += shift;
    ClampTop();
    KeepFitIf(scale, oldTop);
    Redraw();
    return true;
}

void ZoomView::Reveal(const FolderNode& node) {
    if (!(scale > 0.0) || height <= 0) return;
    if (RowOf(node.position + node.Size()) >= 0 && RowOf(node.position) <= height) return;
    const double oldTop = top;
    const double span = height / scale;
    top = node.Size() <= span ? node.position + node.Size() / 2 - span / 2 : node.position;
    ClampTop();
    KeepFitIf(scale, oldTop);
    Redraw();
}

void ZoomView::Resize(int clientWidth, int clientHeight) {
    Place(clientWidth, clientHeight);
    if (fitted) {
        scale = FitScale(fittedSize);
        if (height > 0) scale = std::max(scale, SmallestScale());
        top = fittedPosition;
    }
    Redraw();
}

void ZoomView::Place(int clientWidth, int clientHeight) {
    height = clientHeight - HeightMargin();
    width = clientWidth - pixels(kWidthMargin);
    if (!surface) return;
    surface->MoveView(pixels(kViewLeft), ViewTop(), width, height);
    // The map fills the window's client area, not the frame it was given.
    int drawableWidth = 0;
    int drawableHeight = 0;
    if (surface->DrawableSize(&drawableWidth, &drawableHeight)) {
        width = drawableWidth;
        height = drawableHeight;
    }
}

void ZoomView::RepaintAll() {
    ShareWidth();
    if (surface) surface->RepaintAll();
}

void ZoomView::RepaintLabel() {
    if (surface) surface->RepaintLabel();
}

void ZoomView::ShowLabel(const char* text, int32_t x, int32_t y) {
    hoverText.Assign(text);
    labelX = x;
    labelY = y;
}

void ZoomView::HideLabel() {
    hoverText.Release();
    labelX = kNoLabel;
    labelY = kNoLabel;
}

bool ZoomView::ClearNotice() {
    if (notice.Length() == 0) return false;
    notice.Release();
    return true;
}

void ZoomView::ScanStarting() {
    const bool noticeGone = ClearNotice();
    if (!guideShown && !noticeGone) return;
    guideShown = false;
    RepaintAll();
}

void ZoomView::TreeTaken() {
    growth.Clear();
    partialTree = false;
    selected = nullptr;
    hovered = nullptr;
    hoverFromKeys = false;
    fitted = false;
    HideLabel();
}

void ZoomView::ShowPartial(FolderNode* root, bool first) {
    partialTree = true;
    const int32_t steps = queuedZoomSteps;
    // A view fitted to the root follows it as it grows.
    if (first || (fitted && fittedPosition == root->position)) {
        Fit(root);
    } else if (steps == 0) {
        Redraw();
    }
    // The wheel's steps about the pointer, as on a completed map.
    if (steps != 0) {
        for (int32_t i = 0; i < std::abs(steps); ++i) ZoomStep(steps, queuedZoomRow);
        Redraw();
    }
    RefreshHover(*this);
}

double ZoomView::UnitsPerPixel() const {
    const FolderNode* root = document->Root();
    const double pixels = root ? root->Size() * scale : 0.0;
    return pixels > kScrollLimit ? kScrollLimit / pixels : 1.0;
}

ScrollBarState ZoomView::ScrollBar() const {
    const double lowest = LowestTop();
    const double highest = HighestTop();
    const int32_t view = std::max(height, 1);
    if (!(highest > lowest)) return {view, view, 0};
    // The tree is taller than the view, so scale and height are positive.
    const double units = UnitsPerPixel();
    const double pixels = document->Root()->Size() * scale;
    const int32_t page = std::max<int32_t>(1, static_cast<int32_t>(height * units));
    const int32_t range =
        std::max<int32_t>(page + 1, static_cast<int32_t>(std::llround(pixels * units)));
    const int32_t last = range - page;
    if (top >= highest) return {range, page, last};
    const double position = std::llround((top - lowest) * scale * units);
    return {range, page, static_cast<int32_t>(std::min<double>(std::max(position, 0.0), last))};
}

double ZoomView::TopAtThumb(int32_t thumb) const {
    const ScrollBarState bar = ScrollBar();
    if (!bar.CanScroll() || thumb <= 0) return LowestTop();
    if (thumb >= bar.LastPosition()) return HighestTop();
    return std::min(LowestTop() + thumb / (scale * UnitsPerPixel()), HighestTop());
}

void ZoomView::UpdateScrollBar() {
    if (surface) surface->SetScrollBar(ScrollBar());
}

void ZoomView::LayOutDrawable(FolderNode* node) {
    // A finished folder's children are laid out in the order the final sort
    // will give them; the records stay where the scan holds them.
    if (node->scanMark == ScanMark::Finished) {
        LayOutChildrenInSortOrder(node, &sortScratch);
    } else {
        LayOutChildren(node);
    }
    for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) {
        if (IsDrawable(*child)) LayOutDrawable(child);
    }
}

void ZoomView::Redraw() {
    queuedZoomSteps = 0;
    // A tree that changed since (a cancelled scan's) may end above the top.
    ClampTop();
    // A lent tree is laid out only as far as it is drawn: a layout of every
    // folder would take longer than a renewal may at a million folders.
    if (FolderNode* root = document->Root(); root && partialTree) {
        LayOutDrawable(root);
    }
    RepaintAll();
    UpdateScrollBar();
}
