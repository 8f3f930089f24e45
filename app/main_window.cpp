#include "app/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstdio>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/largest_files_window.h"
#include "app/open_path.h"
#include "app/saved_scan_commands.h"
#include "app/shutdown.h"
#include "app/status_bar.h"
#include "app/toolbar.h"
#include "app/tray_icon.h"
#include "app/window_title.h"
#include "view/map_commands.h"
#include "view/view_window_win32.h"
#include "view/zoom_view.h"

namespace {

LRESULT HandleMainWindowMessage(AppState& app, HWND window, UINT message, WPARAM wParam,
                                LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            return OnCommand(app, window, message, wParam, lParam);
        case WM_SIZE:
            return OnSize(app, window, wParam);
        case WM_DPICHANGED:
            return OnDpiChanged(app, window, HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        case WM_NOTIFY:
            return OnNotify(reinterpret_cast<NMHDR*>(lParam));
        case WM_MOUSEWHEEL:
            return OnMouseWheel(app, GET_WHEEL_DELTA_WPARAM(wParam), GET_KEYSTATE_WPARAM(wParam),
                                lParam);
        case WM_DROPFILES:
            return OnDropFiles(app, reinterpret_cast<HDROP>(wParam));
        case WM_SETFOCUS:
            return OnSetFocus(app);
        case WM_INITMENUPOPUP:
            return OnInitMenuPopup(app, reinterpret_cast<HMENU>(wParam));
        case kTrayIconMessage:
            return OnTrayIcon(app, window, message, wParam, lParam);
        case kScanEndedMessage:
            return OnScanEnded(app);
        case kStatusTextMessage:
            return OnStatusText(app);
        case kTreeLentMessage:
            return OnTreeLent(app);
        case WM_TIMER:
            return OnTimer(app, window, message, wParam, lParam);
        case WM_CLOSE:
            return OnClose(app, window);
        case WM_DESTROY:
            return OnDestroy();
    }
    // Registered at run time, so no case label.
    if (message != 0 && message == app.taskbarCreatedMessage) return OnTaskbarCreated(app, window);
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) KeepAppState(window, lParam);
    // Messages before WM_NCCREATE find no state yet.
    AppState* app = AppOf(window);
    if (!app) return DefWindowProcA(window, message, wParam, lParam);
    return HandleMainWindowMessage(*app, window, message, wParam, lParam);
}

LRESULT OnCommand(AppState& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // While closing the document is going away: nothing may start now.
    if (app.closing || RunCommand(app, LOWORD(wParam))) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

namespace {

// Rows left between the map window and the status bar, as on its sides (at 96 DPI).
constexpr int kGapAboveStatusBar = 10;

// The height to lay the view out in. The view keeps its height margin of
// what it is given for its surroundings, a margin made for the window's outer
// size (caption, menu, toolbar and status bar); within the client area only
// the rows above the view's top and the status bar surround it, so the view
// ends just above the status bar at any size.
int ViewLayoutHeight(AppState& app, int clientHeight) {
    RECT bar = {};
    if (app.statusBar) GetWindowRect(app.statusBar, &bar);
    const int bottomRows = (bar.bottom - bar.top) + app.pixels(kGapAboveStatusBar);
    const ZoomView* view = ViewOf(app.document.get());
    if (!view) return clientHeight - bottomRows;
    return clientHeight - bottomRows - view->ViewTop() + view->HeightMargin();
}

// The toolbar's pictures at the new size: new lists first, the old ones go
// once the toolbar has let them go.
void ScaleToolbar(AppState& app) {
    if (!app.toolbar) return;
    const int imageSize = app.pixels(kToolbarImageSize);
    ToolbarImages images = LoadToolbarImages(app.instance, imageSize);
    SetToolbarImages(app.toolbar, images, imageSize);
    DestroyToolbarImages(&app.toolbarImages);
    app.toolbarImages = images;
    SendMessageA(app.toolbar, TB_AUTOSIZE, 0, 0);
}

}  // namespace

LRESULT OnSize(AppState& app, HWND window, WPARAM kind) {
    if (kind == SIZE_MINIMIZED) {
        // Off the screen and the taskbar, where the tray icon brings it back;
        // without the icon, or with Minimized Mode unchecked, it stays on the
        // taskbar.
        if (app.trayIconShown && app.hideWhenMinimized) ShowWindow(window, SW_HIDE);
        return 0;
    }
    if (kind != SIZE_RESTORED && kind != SIZE_MAXIMIZED) return 0;
    RECT client;
    GetClientRect(window, &client);
    // The status bar docks itself along the bottom edge, whatever it is given.
    if (app.statusBar) MoveWindow(app.statusBar, 2000, 2000, 1, 1, TRUE);
    if (app.document) app.document->Resize(client.right, ViewLayoutHeight(app, client.bottom));
    if (ZoomView* view = ViewOf(app.document.get())) HoverAfterResize(*view);
    return 0;
}

LRESULT OnDpiChanged(AppState& app, HWND window, int dpi, const RECT* suggested) {
    app.pixels = PixelScale(dpi);
    ScaleToolbar(app);
    if (app.statusBar) SetStatusBarParts(app.statusBar, app.pixels);
    SetViewDpi(app.viewWindow, dpi);
    if (suggested) {
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Laid out again also when the size stayed and no WM_SIZE came.
    if (!IsIconic(window)) OnSize(app, window, IsZoomed(window) ? SIZE_MAXIMIZED : SIZE_RESTORED);
    return 0;
}

LRESULT OnNotify(NMHDR* header) {
    if (header == nullptr || header->code != TTN_GETDISPINFOA) return 0;
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
    const char* tip = ToolbarTip(static_cast<int>(header->idFrom));
    if (tip == nullptr) return 0;
    std::snprintf(info->szText, sizeof info->szText, "%s", tip);
    info->lpszText = info->szText;
    info->hinst = nullptr;
    return 0;
}

LRESULT OnMouseWheel(AppState& app, int delta, WORD keys, LPARAM screenPoint) {
    OnWheel(app.viewWindow, delta, {GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)},
            (keys & MK_CONTROL) != 0);
    return 0;
}

LRESULT OnDropFiles(AppState& app, HDROP drop) {
    if (app.closing) {
        DragFinish(drop);
        return 0;
    }
    OpenDroppedItem(app, drop);
    return 0;
}

LRESULT OnSetFocus(AppState& app) {
    // The map is what the keys steer.
    if (app.viewWindow) SetFocus(app.viewWindow);
    return 0;
}

LRESULT OnInitMenuPopup(AppState& app, HMENU menu) {
    UpdateSavedScanEntries(app, menu);
    return 0;
}

LRESULT OnTrayIcon(AppState& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (app.closing) return 0;
    switch (lParam) {
        case WM_LBUTTONDBLCLK:
            BringBack(window);
            return 0;
        case WM_RBUTTONDOWN:
            ShowTrayMenu(app, window);
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT OnTaskbarCreated(AppState& app, HWND window) {
    if (app.closing) return 0;
    AddTrayIconAgain(app);
    // Hidden behind an icon the new shell refused: back on the taskbar.
    if (!app.trayIconShown && !IsWindowVisible(window)) ShowWindow(window, SW_SHOWMINNOACTIVE);
    return 0;
}

LRESULT OnScanEnded(AppState& app) {
    if (!app.document || app.closing) return 0;
    app.document->OnScanCompleted();
    // The scan's last lines are queued by now.
    if (app.log) app.log->TakeQueuedLines();
    ShowScannedPath(app);
    RefreshLargestFilesWindow();
    return 0;
}

LRESULT OnTreeLent(AppState& app) {
    if (app.document && !app.closing) app.document->OnTreeLent();
    return 0;
}

LRESULT OnStatusText(AppState& app) {
    // Log lines wake the window with the same message.
    if (app.log) app.log->TakeQueuedLines();
    if (app.statusSink) app.statusSink->ShowPostedTexts();
    return 0;
}

LRESULT OnTimer(AppState& app, HWND window, UINT message, WPARAM timer, LPARAM lParam) {
    if (timer != kStatusTextTimer) return DefWindowProcA(window, message, timer, lParam);
    return OnStatusText(app);
}

LRESULT OnClose(AppState& app, HWND window) {
    // A second close while the first is under way is the same request.
    if (app.closing) return 0;
    BeginShutdown(app, window);
    return 0;
}

LRESULT OnDestroy() {
    PostQuitMessage(0);
    return 0;
}
