/*
 * Builds the main window's toolbar from a fixed table of two buttons and three image lists, one
 * per button state. Each list is made from a bitmap strip stretched from the 32-pixel design size
 * to the requested size. A DPI change loads new lists and hands them over with SetToolbarImages.
 * The same table gives each button's image index and its tooltip text, which ToolbarTip looks up
 * by command.
 */
#include "app/toolbar.h"

#include <initializer_list>

#include "app/command_ids.h"
#include "app/resource_ids.h"

namespace {

// The lists start with room for four images and grow by three when more are added.
constexpr int kInitialImages = 4;
constexpr int kImagesGrowBy = 3;
// The bitmaps' background; the image lists make it transparent.
constexpr COLORREF kMaskColour = RGB(192, 192, 192);

struct ToolbarButton {
    // An index into each strip, so all three bitmaps must keep their pictures in the same order.
    int image;  // 0 is the red cross, 1 the green arrow
    int command;
    const char* tip;
};
constexpr ToolbarButton kButtons[] = {
    {1, IDM_SCAN, "Scan drive"},
    {0, IDM_CANCEL_SCAN, "Cancel scan"},
};

// The strip of pictures, each stretched from its own size to the given one.
HBITMAP LoadStrip(HINSTANCE instance, int bitmapId, int imageSize) {
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(instance, MAKEINTRESOURCEA(bitmapId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    BITMAP facts = {};
    // At the design size, or when the bitmap or its facts are missing, the strip is used as
    // loaded.
    if (!bitmap || imageSize == kToolbarImageSize || !GetObjectA(bitmap, sizeof facts, &facts))
        return bitmap;
    // Both sides scale alike: a 64x32 strip asked for 48-pixel images becomes 96x48.
    const int width = MulDiv(facts.bmWidth, imageSize, kToolbarImageSize);
    const int height = MulDiv(facts.bmHeight, imageSize, kToolbarImageSize);
    // The original goes with the copy's making, or stays when it fails.
    HANDLE stretched = CopyImage(bitmap, IMAGE_BITMAP, width, height, LR_COPYDELETEORG);
    return stretched ? static_cast<HBITMAP>(stretched) : bitmap;
}

HIMAGELIST LoadImageList(HINSTANCE instance, int bitmapId, int imageSize) {
    HIMAGELIST list = ImageList_Create(imageSize, imageSize, ILC_COLOR32 | ILC_MASK, kInitialImages,
                                       kImagesGrowBy);
    HBITMAP bitmap = LoadStrip(instance, bitmapId, imageSize);
    // The list copies the images, so the bitmap goes at once.
    if (list && bitmap) ImageList_AddMasked(list, bitmap, kMaskColour);
    if (bitmap) DeleteObject(bitmap);
    return list;
}

void AddButtons(HWND toolbar) {
    // The array is sized from the table, so adding a row to kButtons adds a button.
    TBBUTTON buttons[sizeof kButtons / sizeof kButtons[0]] = {};
    for (size_t i = 0; i < sizeof kButtons / sizeof kButtons[0]; ++i) {
        buttons[i].iBitmap = kButtons[i].image;
        buttons[i].idCommand = kButtons[i].command;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = TBSTYLE_BUTTON;
        // No label: the tooltip asks the main window for the text.
    }
    SendMessageA(toolbar, TB_ADDBUTTONSA, sizeof buttons / sizeof buttons[0],
                 reinterpret_cast<LPARAM>(buttons));
}

}  // namespace

ToolbarImages LoadToolbarImages(HINSTANCE instance, int imageSize) {
    ToolbarImages images;
    images.normal = LoadImageList(instance, IDB_TOOLBAR_NORMAL, imageSize);
    images.hot = LoadImageList(instance, IDB_TOOLBAR_HOT, imageSize);
    images.disabled = LoadImageList(instance, IDB_TOOLBAR_DISABLED, imageSize);
    return images;
}

void DestroyToolbarImages(ToolbarImages* images) {
    // Each handle is cleared after it is destroyed, so a second call does nothing.
    for (HIMAGELIST* list : {&images->normal, &images->hot, &images->disabled}) {
        if (*list) ImageList_Destroy(*list);
        *list = nullptr;
    }
}

void SetToolbarImages(HWND toolbar, const ToolbarImages& images, int imageSize) {
    SendMessageA(toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(imageSize, imageSize));
    SendMessageA(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images.normal));
    SendMessageA(toolbar, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(images.hot));
    SendMessageA(toolbar, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(images.disabled));
}

HWND CreateToolbar(HWND parent, HINSTANCE instance, const ToolbarImages& images, int imageSize) {
    HWND toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr,
                                   WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TBSTYLE_FLAT |
                                       TBSTYLE_TOOLTIPS | CCS_NODIVIDER,
                                   0, 0, 0, 0, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_TOOLBAR)),
                                   instance, nullptr);
    if (!toolbar) return nullptr;
    // The structure size must be set before any TBBUTTON is added, or the toolbar cannot read
    // them.
    SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(toolbar, TB_SETMAXTEXTROWS, 1, 0);
    SetToolbarImages(toolbar, images, imageSize);
    AddButtons(toolbar);
    // Autosizing after the buttons exist fits the bar's height to them.
    SendMessageA(toolbar, TB_AUTOSIZE, 0, 0);
    ShowWindow(toolbar, SW_SHOW);
    return toolbar;
}

const char* ToolbarTip(int command) {
    for (const ToolbarButton& button : kButtons) {
        if (button.command == command) return button.tip;
    }
    return nullptr;
}
