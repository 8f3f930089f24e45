#include "view/zoom_view.h"

#include <cmath>

int lastThumb = -1;
ZoomView* theView = nullptr;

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

}  // namespace

ZoomView::ZoomView(DiskDocument* document) : document(document) { theView = this; }

ZoomView::~ZoomView() {
    if (theView == this) theView = nullptr;
}

int32_t ZoomView::RowOf(double position) const { return Saturate((position - top) * scale); }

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
    if (hoverX >= ColumnOf(depth + 1)) {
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
    return b >= kEdgeRows && t <= height - kEdgeRows && static_cast<int64_t>(b) - t > 1;
}

void ZoomView::WalkDrawable(FolderNode* node, FolderNode* parent, int32_t depth,
                            NodeVisitor visit) const {
    if (!IsDrawable(*node)) return;
    for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) {
        WalkDrawable(child, node, depth + 1, visit);
    }
    visit(node, parent, depth);
}

void ZoomView::Fit(FolderNode* node) {
    if (node != nullptr) {
        const double size = node->Size();
        scale = size > kSmallestFitted ? static_cast<double>(height) / size : kInitialScale;
        top = node->position;
    }
    Redraw();
}

void ZoomView::Zoom(int delta) {
    scale *= delta > 0 ? kZoomIn : kZoomOut;
    Redraw();
}

bool ZoomView::Scroll(int request, int thumb) {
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
            break;
        case kThumbTrack:
            if (lastThumb >= 0) shift = ((thumb - lastThumb) / kStepUnit) * document->referenceSize;
            lastThumb = thumb;
            break;
        default:
            lastThumb = -1;
            return false;
    }
    top += shift;
    if (top < 0.0) top = 0.0;
    Redraw();
    return true;
}

void ZoomView::Resize(int clientWidth, int clientHeight) {
    Place(clientWidth, clientHeight);
    Redraw();
}

void ZoomView::Place(int clientWidth, int clientHeight) {
    height = clientHeight - kHeightMargin;
    width = clientWidth - kWidthMargin;
    if (!surface) return;
    surface->MoveView(kViewLeft, kViewTop, width, height);
    // The map fills the window's client area, not the frame it was given.
    int drawableWidth = 0;
    int drawableHeight = 0;
    if (surface->DrawableSize(&drawableWidth, &drawableHeight)) {
        width = drawableWidth;
        height = drawableHeight;
    }
}

void ZoomView::RepaintAll() {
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

void ZoomView::ScanStarting() {
    if (!guideShown) return;
    guideShown = false;
    RepaintAll();
}

void ZoomView::TreeTaken() {
    selected = nullptr;
    HideLabel();
}

ZoomView::ScrollBarState ZoomView::ScrollBar() const {
    const double total = document->referenceSize;
    if (document->Root() == nullptr || !(total > kSmallestFitted)) return {kScrollRange, 0};
    const int position = Saturate(top / total * kScrollRange);
    double page = std::trunc(kScrollRange / ((total * scale) / height));
    // A view without rows gets the smallest page, whatever the signs give.
    if (!(page >= kSmallestPage) || height <= 0) page = kSmallestPage;
    if (page > kScrollRange) page = kScrollRange;
    return {static_cast<int>(page), position};
}

void ZoomView::UpdateScrollBar() {
    const ScrollBarState bar = ScrollBar();
    if (surface) surface->SetScrollBar(bar.page, bar.position);
}

void ZoomView::Redraw() {
    if (surface) surface->RepaintAll();
    UpdateScrollBar();
}
