#include "view/offscreen_pictures_win32.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// A header block with room for a colour table, as CreateDIBitmap may read one.
constexpr size_t kHeaderBlockBytes = 1132;
constexpr DWORD kHeaderBytes = 108;  // the version 4 header

HBITMAP CreatePicture(HDC compatibleWith, int width, int height) {
    auto block = std::make_unique<unsigned char[]>(kHeaderBlockBytes);  // zero-filled
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(block.get());
    header->biSize = kHeaderBytes;
    header->biWidth = width;
    header->biHeight = -height;  // top-down
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    return CreateDIBitmap(compatibleWith, header, 0, nullptr, nullptr, DIB_RGB_COLORS);
}

// The settings every drawing context of the map starts with.
void PrepareContext(HDC context, HFONT font) {
    SetBkMode(context, TRANSPARENT);
    // Selected for good: the contexts are deleted before the font.
    if (font) SelectObject(context, font);
}

OwnedFont CreateLabelFont(int height) {
    return OwnedFont(
        CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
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

void OffscreenPicture::Swap(OffscreenPicture& other) {
    std::swap(context, other.context);
    std::swap(bitmap, other.bitmap);
    std::swap(previous, other.previous);
}

bool OffscreenPictures::Create(HWND compatibleWith, int fontHeight) {
    const WindowContext parent(compatibleWith);
    HDC screenContext = CreateCompatibleDC(parent.Get());
    HDC labelContext = CreateCompatibleDC(parent.Get());
    HDC mapContext = CreateCompatibleDC(parent.Get());

    screen.Adopt(screenContext, CreatePicture(parent.Get(), kWidth, kHeight));
    map.Adopt(mapContext, CreatePicture(parent.Get(), kWidth, kHeight));
    label.Adopt(labelContext, CreatePicture(parent.Get(), kWidth, kHeight));
    if (!screenContext || !mapContext) return false;
    width = kWidth;
    height = kHeight;

    BitBlt(screenContext, 0, 0, kWidth, kHeight, nullptr, 0, 0, BLACKNESS);
    labelFont = CreateLabelFont(fontHeight);
    PrepareContext(screenContext, labelFont.Get());
    PrepareContext(mapContext, labelFont.Get());
    return true;
}

void OffscreenPictures::SetLabelFontHeight(int fontHeight) {
    OwnedFont font = CreateLabelFont(fontHeight);
    if (!font) return;
    // The new font goes in before the old one is deleted, which is then
    // selected nowhere.
    PrepareContext(screen.Context(), font.Get());
    PrepareContext(map.Context(), font.Get());
    labelFont = std::move(font);
}

bool OffscreenPictures::Hold(HWND compatibleWith, int viewWidth, int viewHeight) {
    if (viewWidth <= width && viewHeight <= height) return true;
    // Larger than the virtual screen no window can be shown.
    const int screenWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    const int newWidth = std::max({width, kWidth, std::min(viewWidth, screenWidth)});
    const int newHeight = std::max({height, kHeight, std::min(viewHeight, screenHeight)});
    if (newWidth == width && newHeight == height) return false;

    const WindowContext parent(compatibleWith);
    OffscreenPicture newScreen;
    OffscreenPicture newMap;
    newScreen.Adopt(CreateCompatibleDC(parent.Get()),
                    CreatePicture(parent.Get(), newWidth, newHeight));
    newMap.Adopt(CreateCompatibleDC(parent.Get()),
                 CreatePicture(parent.Get(), newWidth, newHeight));
    if (!newScreen.Context() || !newScreen.HasBitmap() || !newMap.Context() ||
        !newMap.HasBitmap()) {
        return false;  // the new ones go with their owners
    }
    PrepareContext(newScreen.Context(), labelFont.Get());
    PrepareContext(newMap.Context(), labelFont.Get());
    BitBlt(newScreen.Context(), 0, 0, newWidth, newHeight, nullptr, 0, 0, BLACKNESS);
    screen.Swap(newScreen);
    map.Swap(newMap);
    width = newWidth;
    height = newHeight;
    return true;
}
