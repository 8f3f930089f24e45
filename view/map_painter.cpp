/*
 * Paints the folder tree into the offscreen map picture and the hover label into the label
 * picture, then composes both onto the window. The walk visitors are free functions that reach the
 * painter through the global thePainter, which the most recently constructed MapPainter sets.
 * PaintMap keeps the context and frame brushes in members for the length of one walk and clears
 * them afterwards, so PaintNode draws only inside PaintMap. Present lays the map on black, keys
 * the label over it beside the pointer and copies the result to the window.
 */
#include "view/map_painter.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "foundation/number_format.h"
#include "scan/disk_document.h"

// Each constructor sets this. The destructor clears it only while it still points at that painter,
// so destroying an older painter leaves a newer one in place.
MapPainter* thePainter = nullptr;

namespace {

constexpr int kTextBytes = 256;

OwnedBrush FrameBrush(const Rgb& colour) {
    LOGBRUSH description = {BS_SOLID, ToColorRef(colour), 0};
    return OwnedBrush(CreateBrushIndirect(&description));
}

}  // namespace

COLORREF ToColorRef(const Rgb& colour) { return RGB(colour.red, colour.green, colour.blue); }

void TextOutF(HDC context, int x, int y, const char* format, ...) {
    char text[kTextBytes];
    va_list arguments;
    va_start(arguments, format);
    const int written = vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    // A formatting error or an empty result draws nothing. A longer text is cut to the buffer, at
    // most 255 characters.
    if (written <= 0) return;
    TextOutA(context, x, y, text, std::min(written, kTextBytes - 1));
}

MapPainter::MapPainter(ZoomView* view) : NodePainter(view) { thePainter = this; }

MapPainter::~MapPainter() {
    if (thePainter == this) thePainter = nullptr;
}

bool PaintNodeVisitor(FolderNode* node, FolderNode* parent, int32_t depth) {
    // With no painter set, the visitors draw and hit nothing and return false.
    return thePainter != nullptr && thePainter->PaintNode(node, parent, depth);
}

bool HitNodeVisitor(FolderNode* node, FolderNode* parent, int32_t depth) {
    return thePainter != nullptr && thePainter->HitNode(node, parent, depth);
}

bool MapPainter::HitNode(FolderNode* node, FolderNode*, int32_t depth) {
    return node != nullptr && view->Contains(*node, depth);
}

bool MapPainter::PaintNode(FolderNode* node, FolderNode*, int32_t depth) {
    // Nodes the view does not report as drawable are skipped before any drawing.
    if (node == nullptr || !view->IsDrawable(*node)) return false;
    const int32_t left = view->ColumnOf(depth);
    const int32_t right = view->ColumnOf(depth + 1);
    const int32_t top = view->RowOf(node->position);
    const int32_t bottom = view->RowOf(node->position + node->Size());
    // This is measured before clamping, so a tall node running off screen still gets its labels.
    // The 64-bit type keeps the difference from overflowing.
    const int64_t rows = static_cast<int64_t>(bottom) - top;  // before clipping
    // The rectangle is clamped to the view's rows. For example, top -50 and bottom 300 in a
    // 200-row view give 0 to 200.
    const RECT area = {left, std::max(top, 0), right, std::min(bottom, view->height)};

    const HBRUSH frame = node->Kind() == NodeKind::Folder ? folderFrameBrush : itemFrameBrush;
    // A new brush in the colour of the node's path is made for each node and released when fill
    // leaves scope. If the brush fails, only the fill is skipped.
    const OwnedBrush fill(
        CreateSolidBrush(ToColorRef(FillColour(PathHash(node->path.Text(), node->path.Length())))));
    if (fill) FillRect(drawContext, &area, fill.Get());
    if (frame) FrameRect(drawContext, &area, frame);

    // The name and size are drawn only for nodes taller than kLabelledAbove rows, on two lines
    // from the clamped top.
    if (rows > kLabelledAbove) {
        const int x = left + kTextIndent;
        const int y = area.top + kTextTop;
        TextOutF(drawContext, x, y, "%s", node->DisplayName());
        TextOutF(drawContext, x, y + kLineStep, "%s", SizeText(node->Size()));
    }
    return false;
}

void MapPainter::PaintMap(const OffscreenPictures& pictures, Walk walk) {
    HDC context = pictures.Map();
    // Clears the whole picture to black, which stays as the background wherever no node is drawn.
    BitBlt(context, 0, 0, OffscreenPictures::kWidth, OffscreenPictures::kHeight, nullptr, 0, 0,
           BLACKNESS);
    const OwnedBrush folderFrame = FrameBrush(kFolderFrame);
    const OwnedBrush itemFrame = FrameBrush(kItemFrame);
    SetBkMode(context, TRANSPARENT);
    if (pictures.LabelFont()) SelectObject(context, pictures.LabelFont());
    SetTextColor(context, ToColorRef(kNodeLabelText));

    drawContext = context;
    folderFrameBrush = folderFrame.Get();
    itemFrameBrush = itemFrame.Get();
    // A node too small or too far off to be drawn has no drawable descendant,
    // so visiting only the drawable nodes draws the same picture.
    if (FolderNode* root = view->document->Root()) {
        if (walk == Walk::Drawable) {
            view->WalkDrawable(root, nullptr, 0, PaintNodeVisitor);
        } else {
            root->Walk(PaintNodeVisitor, nullptr, 0, nullptr, nullptr, true);
        }
    }
    // The brushes are deleted when folderFrame and itemFrame go out of scope, so the members are
    // cleared first.
    folderFrameBrush = nullptr;
    itemFrameBrush = nullptr;
    drawContext = nullptr;
}

void MapPainter::PaintLabel(const OffscreenPictures& pictures) {
    HDC context = pictures.Label();
    // Black is Present's transparent key, so everything outside the text's own background vanishes
    // there.
    BitBlt(context, 0, 0, OffscreenPictures::kLabelWidth, OffscreenPictures::kLabelHeight, nullptr,
           0, 0, BLACKNESS);
    SetTextColor(context, ToColorRef(kHoverLabelText));
    SetBkColor(context, ToColorRef(kHoverLabelBackground));
    TextOutF(context, 0, 0, "%s", view->hoverText.Text());
}

void MapPainter::Present(const OffscreenPictures& pictures, HWND window) {
    constexpr int kLabelRight = 30;  // the label's place beside the pointer
    constexpr int kLabelDown = 3;
    HDC screen = pictures.Screen();
    BitBlt(screen, 0, 0, OffscreenPictures::kWidth, OffscreenPictures::kHeight, nullptr, 0, 0,
           BLACKNESS);
    // ORing the map onto black leaves the map's pixels unchanged.
    BitBlt(screen, 0, 0, OffscreenPictures::kWidth, OffscreenPictures::kHeight, pictures.Map(), 0,
           0, SRCPAINT);
    // The label goes 30 pixels right of and 3 below the hover point. Its black pixels match the
    // key and let the map show through.
    TransparentBlt(screen, view->labelX + kLabelRight, view->labelY + kLabelDown,
                   OffscreenPictures::kLabelWidth, OffscreenPictures::kLabelHeight,
                   pictures.Label(), 0, 0, OffscreenPictures::kLabelWidth,
                   OffscreenPictures::kLabelHeight, ToColorRef(kLabelKey));
    const WindowContext target(window);
    // Without a window context, the composed picture stays offscreen.
    if (target.Get()) {
        BitBlt(target.Get(), 0, 0, OffscreenPictures::kWidth, OffscreenPictures::kHeight, screen, 0,
               0, SRCCOPY);
    }
}
