#include "app/about_dialog.h"

#include <cstdio>

#include "app/app_state.h"
#include "app/dialog_placement.h"
#include "app/resource_ids.h"
#include "app/version.h"
#include "imaging/jpeg_picture.h"

namespace {

constexpr int kCaptionBytes = 64;
// The template's margin, in dialog units.
constexpr LONG kMarginUnits = 7;

// The dialog's picture lives in its window data, from initialisation to
// destruction.
HBITMAP Picture(HWND dialog) {
    return reinterpret_cast<HBITMAP>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// The picture centred above the text, everything below it moved down and
// the dialog grown by as much; without one the template's layout stands,
// with no room kept for it.
void ShowPicture(HWND dialog, HBITMAP picture) {
    BITMAP size = {};
    if (!GetObjectA(picture, sizeof size, &size)) return;
    RECT margin = {0, 0, kMarginUnits, kMarginUnits};
    MapDialogRect(dialog, &margin);
    const int shift = size.bmHeight + margin.bottom;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect = {};
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        SetWindowPos(child, nullptr, rect.left, rect.top + shift, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT client = {};
    GetClientRect(dialog, &client);
    HWND control = CreateWindowExA(
        0, "STATIC", nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP, (client.right - size.bmWidth) / 2,
        margin.bottom, size.bmWidth, size.bmHeight, dialog,
        reinterpret_cast<HMENU>(IDC_ABOUT_PICTURE),
        reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE)), nullptr);
    SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
    RECT outer = {};
    GetWindowRect(dialog, &outer);
    SetWindowPos(dialog, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top + shift,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void ShowAboutDialog(AppState& app) {
    DialogBoxParamA(app.instance, MAKEINTRESOURCEA(IDD_ABOUT), app.mainWindow, AboutDialogProc, 0);
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return OnAboutInit(dialog);
        case WM_COMMAND:
            return OnAboutCommand(dialog, LOWORD(wParam));
        case WM_DESTROY:
            return OnAboutDestroy(dialog);
    }
    return FALSE;
}

INT_PTR OnAboutInit(HWND dialog) {
    char caption[kCaptionBytes];
    std::snprintf(caption, sizeof caption, "About %s v%d.%d.%d", VELLUMAP_PRODUCT_NAME,
                  VELLUMAP_VERSION_MAJOR, VELLUMAP_VERSION_MINOR, VELLUMAP_VERSION_PATCH);
    SetWindowTextA(dialog, caption);
    if (AppState* app = AppOfOwner(dialog)) app->aboutOpen = true;

    HDC screen = GetDC(nullptr);
    HBITMAP picture = JpegResourceToBitmap(screen, IDJ_ABOUT_PICTURE);
    ReleaseDC(nullptr, screen);
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(picture));
    if (picture) ShowPicture(dialog, picture);
    CentreOnOwner(dialog);
    return TRUE;  // the system gives the focus to the default button
}

// The Close button, Esc and the caption's close box all arrive as IDCANCEL.
INT_PTR OnAboutCommand(HWND dialog, int command) {
    if (command != IDCANCEL) return FALSE;
    if (AppState* app = AppOfOwner(dialog)) app->aboutOpen = false;
    EndDialog(dialog, 1);
    return TRUE;
}

// Also where a closing main window takes the dialog with it.
INT_PTR OnAboutDestroy(HWND dialog) {
    if (AppState* app = AppOfOwner(dialog)) app->aboutOpen = false;
    if (HBITMAP picture = Picture(dialog)) DeleteObject(picture);
    SetWindowLongPtrA(dialog, DWLP_USER, 0);
    return TRUE;
}
