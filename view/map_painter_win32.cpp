#include "view/map_painter_win32.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "scan/disk_document.h"
#include "view/box_label_win32.h"

namespace {

constexpr int kTextBytes = 256;

OwnedBrush FrameBrush(const Rgb& colour) {
    LOGBRUSH description = {BS_SOLID, ToColorRef(colour), 0};
    return OwnedBrush(CreateBrushIndirect(&description));
}

}  // namespace

SIZE LabelSize(const PixelScale& pixels) {
    return {pixels(OffscreenPictures::kLabelWidth), pixels(OffscreenPictures::kLabelHeight)};
}

COLORREF ToColorRef(const Rgb& colour) { return RGB(colour.red, colour.green, colour.blue); }

void TextOutF(HDC context, int x, int y, const char* format, ...) {
    char text[kTextBytes];
    va_list arguments;
    va_start(arguments, format);
    const int written = vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (written <= 0) return;
    wchar_t wide[kTextBytes];
    const int characters = ToDrawnText(text, wide, kTextBytes);
    if (characters > 0) TextOutW(context, x, y, wide, characters);
}

namespace {

constexpr char kGuide[] = "Choose a drive in the File menu, or Browse... for a folder.";

// The guide in the middle of the view, in the label font already selected.
void PaintGuide(HDC context, int width, int height) {
    wchar_t text[kTextBytes];
    const int length = ToDrawnText(kGuide, text, kTextBytes);
    RECT view = {0, 0, width, height};
    SetTextColor(context, ToColorRef(kGuideText));
    DrawTextW(context, text, length, &view,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

constexpr int kNoticePadding = 4;  // around the notice's text, at 96 DPI

// The notice as a band across the top of the view, in the label font already
// selected. A path too long for the band loses its middle, visibly, so that
// the file's name and the reason at the end stay.
void PaintNotice(HDC context, const char* notice, int width, const PixelScale& pixels) {
    std::vector<wchar_t> text(std::strlen(notice) + 1);
    const int length = ToDrawnText(notice, text.data(), static_cast<int>(text.size()));
    TEXTMETRICW metrics = {};
    GetTextMetricsW(context, &metrics);
    const int padding = pixels(kNoticePadding);
    const RECT band = {0, 0, width, metrics.tmHeight + 2 * padding};
    SetDCBrushColor(context, ToColorRef(kNoticeBackground));
    FillRect(context, &band, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    RECT line = {padding, padding, width - padding, band.bottom - padding};
    SetTextColor(context, ToColorRef(kNoticeText));
    DrawTextW(context, text.data(), length, &line,
              DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS);
}

}  // namespace

void MapPainter::PaintNode(const Pass& pass, const FolderNode& node, int32_t depth) const {
    if (!view->IsDrawable(node)) return;
    const int32_t left = view->ColumnOf(depth);
    const int32_t right = view->ColumnOf(depth + 1);
    const int32_t top = view->RowOf(node.position);
    const int32_t bottom = view->RowOf(node.position + node.Size());
    const RECT area = {left, std::max(top, 0), right, std::min(bottom, view->Height())};

    const HBRUSH frame = node.Kind() == NodeKind::Folder ? pass.folderFrame : pass.itemFrame;
    const GrowthTint& growth = view->Growth();
    const FolderNode* treeRoot = view->Document()->Root();
    const FolderNode& root = treeRoot ? *treeRoot : node;
    // The context's own brush in the node's colour: no brush made and deleted per node.
    SetDCBrushColor(pass.context, ToColorRef(growth.Fill(node, root)));
    FillRect(pass.context, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    if (frame) FrameRect(pass.context, &area, frame);
    // Inside the frame, which stays as on every folder.
    if (pass.newFolder && growth.IsShown() && growth.GrowthOf(node, root).isNew) {
        const RECT inside = {area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
        FrameRect(pass.context, &inside, pass.newFolder);
    }

    pass.labels->Write(area, node.DisplayName(), node.Size());
}

void MapPainter::PaintMap(const OffscreenPictures& pictures, Walk walk) {
    HDC context = pictures.Map();
    BitBlt(context, 0, 0, pictures.Width(), pictures.Height(), nullptr, 0, 0, BLACKNESS);
    const OwnedBrush folderFrame = FrameBrush(kFolderFrame);
    const OwnedBrush itemFrame = FrameBrush(kItemFrame);
    const OwnedBrush newFolderFrame = FrameBrush(kNewFolderOutline);
    SetBkMode(context, TRANSPARENT);
    if (pictures.LabelFont()) SelectObject(context, pictures.LabelFont());
    SetTextColor(context, ToColorRef(kNodeLabelText));

    const BoxLabel labels(context, view->Pixels());

    const Pass pass = {context, folderFrame.Get(), itemFrame.Get(), newFolderFrame.Get(), &labels};
    const auto paint = [this, &pass](FolderNode* node, FolderNode*, int32_t depth) {
        PaintNode(pass, *node, depth);
        return false;
    };
    // A node too small or too far off to be drawn has no drawable descendant,
    // so visiting only the drawable nodes draws the same picture.
    if (FolderNode* root = view->Document()->Root()) {
        if (walk == Walk::Drawable) {
            view->WalkDrawable(root, nullptr, 0, paint);
        } else {
            root->Walk(paint, WalkOrder::ChildrenFirst);
        }
    }
    if (view->GuideShown()) PaintGuide(context, view->Width(), view->Height());
    if (view->Notice().Length() > 0)
        PaintNotice(context, view->Notice().Text(), view->Width(), view->Pixels());
}

void MapPainter::PaintLabel(const OffscreenPictures& pictures) {
    HDC context = pictures.Label();
    const SIZE size = LabelSize(view->Pixels());
    BitBlt(context, 0, 0, size.cx, size.cy, nullptr, 0, 0, BLACKNESS);
    SetTextColor(context, ToColorRef(kHoverLabelText));
    SetBkColor(context, ToColorRef(kHoverLabelBackground));
    TextOutF(context, 0, 0, "%s", view->HoverText().Text());
}

namespace {

constexpr int kLabelRight = 30;  // the label's place beside the pointer, at 96 DPI
constexpr int kLabelDown = 3;

// Where the label lies in the screen picture for a hover point.
RECT LabelArea(int32_t labelX, int32_t labelY, const PixelScale& pixels) {
    const int left = labelX + pixels(kLabelRight);
    const int top = labelY + pixels(kLabelDown);
    const SIZE size = LabelSize(pixels);
    return {left, top, left + size.cx, top + size.cy};
}

// The map alone into part of the screen picture, as the full compose puts it there.
void ComposeMap(const OffscreenPictures& pictures, const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    // The map laid on black: a plain copy, one pass over the pixels instead of two.
    BitBlt(pictures.Screen(), area.left, area.top, width, height, pictures.Map(), area.left,
           area.top, SRCCOPY);
}

void ComposeLabel(const OffscreenPictures& pictures, const RECT& label) {
    const int width = label.right - label.left;
    const int height = label.bottom - label.top;
    TransparentBlt(pictures.Screen(), label.left, label.top, width, height, pictures.Label(), 0, 0,
                   width, height, ToColorRef(kLabelKey));
}

RECT Within(const RECT& area, const OffscreenPictures& pictures) {
    return {std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0),
            std::min<LONG>(area.right, pictures.Width()),
            std::min<LONG>(area.bottom, pictures.Height())};
}

void CopyToWindow(const OffscreenPictures& pictures, HDC target, const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    BitBlt(target, area.left, area.top, width, height, pictures.Screen(), area.left, area.top,
           SRCCOPY);
}

}  // namespace

void MapPainter::Present(const OffscreenPictures& pictures, HWND window) {
    const RECT whole = {0, 0, pictures.Width(), pictures.Height()};
    ComposeMap(pictures, whole);
    presentedLabel = LabelArea(view->LabelX(), view->LabelY(), view->Pixels());
    ComposeLabel(pictures, presentedLabel);
    const WindowContext target(window);
    if (target.Get()) CopyToWindow(pictures, target.Get(), whole);
}

void MapPainter::PresentLabel(const OffscreenPictures& pictures, HWND window) {
    // Only where the old label lay and where the new one goes changes: the
    // map goes back under both, then the label on top, as in the full compose.
    const RECT old = Within(presentedLabel, pictures);
    presentedLabel = LabelArea(view->LabelX(), view->LabelY(), view->Pixels());
    const RECT now = Within(presentedLabel, pictures);
    ComposeMap(pictures, old);
    ComposeMap(pictures, now);
    ComposeLabel(pictures, presentedLabel);
    const WindowContext target(window);
    if (target.Get()) {
        CopyToWindow(pictures, target.Get(), old);
        CopyToWindow(pictures, target.Get(), now);
    }
}
