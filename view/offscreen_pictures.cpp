#include "view/offscreen_pictures.h"

#include <memory>

namespace {

// A header block with room for a colour table, as CreateDIBitmap may read one.
constexpr size_t kHeaderBlockBytes = 1132;
constexpr DWORD kHeaderBytes = 108;  // the version 4 header

HBITMAP CreatePicture(HDC compatibleWith, const BITMAPINFOHEADER& header) {
    return CreateDIBitmap(compatibleWith, &header, 0, nullptr, nullptr, DIB_RGB_COLORS);
}

}  // namespace

OffscreenPicture::~OffscreenPicture() {
    // The bitmap goes back out of the context before either is deleted.
    if (context && previous) SelectObject(context, previous);
    if (context) DeleteDC(context);
    if (bitmap) DeleteObject(bitmap);
}

void OffscreenPicture::Adopt(HDC newContext, HBITMAP newBitmap) {
    context = newContext;
    bitmap = newBitmap;
    if (context && bitmap) previous = SelectObject(context, bitmap);
}

bool OffscreenPictures::Create(HWND compatibleWith) {
    const WindowContext parent(compatibleWith);
    HDC screenContext = CreateCompatibleDC(parent.Get());
    HDC labelContext = CreateCompatibleDC(parent.Get());
    HDC mapContext = CreateCompatibleDC(parent.Get());

    auto block = std::make_unique<unsigned char[]>(kHeaderBlockBytes);  // zero-filled
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block.get());
    header->biSize = kHeaderBytes;
    header->biWidth = kWidth;
    header->biHeight = -kHeight;  // top-down
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    screen.Adopt(screenContext, CreatePicture(parent.Get(), *header));
    map.Adopt(mapContext, CreatePicture(parent.Get(), *header));
    label.Adopt(labelContext, CreatePicture(parent.Get(), *header));
    if (!screenContext || !mapContext) return false;

    BitBlt(screenContext, 0, 0, kWidth, kHeight, nullptr, 0, 0, BLACKNESS);
    SetBkMode(screenContext, TRANSPARENT);
    SetBkMode(mapContext, TRANSPARENT);
    labelFont = OwnedFont(
        CreateFontA(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
    if (labelFont) {
        // Selected for good: the contexts are deleted before the font.
        SelectObject(screenContext, labelFont.Get());
        SelectObject(mapContext, labelFont.Get());
    }
    return true;
}
