/*
 * Keeps the notification-area icon and its menu. AddTrayIcon fills a record in the application
 * state, and that same record is used both to add the icon again after a shell restart and to
 * remove it. A zero cbSize means the icon was never set up or has already been removed, so both of
 * those later calls then do nothing.
 */
#include "app/tray_icon.h"

#include <shellapi.h>

#include <cstdio>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "app/main_window.h"
#include "app/resource_ids.h"

namespace {

constexpr int kTrayIconPixels = 16;

struct TrayMenuEntry {
    UINT flags;
    UINT command;
    const char* text;
};
constexpr TrayMenuEntry kTrayMenu[] = {
    {MF_STRING, IDM_ABOUT, "&About Vellumap..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, IDM_SHOW, "&Show"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING, IDM_EXIT, "&Exit"},
};

}  // namespace

void AddTrayIcon(AppState& app, HWND window, HINSTANCE instance) {
    NOTIFYICONDATAA& icon = app.trayIcon;
    // Cleared first so that any field the flags do not name is zero.
    icon = {};
    // The first version of the record: every shell understands it.
    icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
    icon.hWnd = window;
    icon.uID = kTrayIconId;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = kTrayIconMessage;
    icon.hIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_VELLUMAP), IMAGE_ICON,
                                               kTrayIconPixels, kTrayIconPixels, LR_DEFAULTCOLOR));
    std::snprintf(icon.szTip, sizeof icon.szTip, "%s", kMainWindowTitle);
    app.taskbarCreatedMessage = RegisterWindowMessageA("TaskbarCreated");
    app.trayIconShown = app.shellNotifyIcon(NIM_ADD, &icon) != FALSE;
}

void AddTrayIconAgain(AppState& app) {
    if (app.trayIcon.cbSize == 0) return;
    app.trayIconShown = app.shellNotifyIcon(NIM_ADD, &app.trayIcon) != FALSE;
}

void RemoveTrayIcon(AppState& app, HWND window) {
    NOTIFYICONDATAA& icon = app.trayIcon;
    if (icon.cbSize == 0) return;
    // Deletion matches the icon by window and id, so both are set again before the call.
    icon.hWnd = window;
    icon.uID = kTrayIconId;
    app.shellNotifyIcon(NIM_DELETE, &icon);
    app.trayIconShown = false;
    // LoadImageA without LR_SHARED gives a handle the caller must free, so it is destroyed here.
    if (icon.hIcon) DestroyIcon(icon.hIcon);
    icon = {};
}

HMENU CreateTrayMenu() {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    for (const TrayMenuEntry& entry : kTrayMenu)
        AppendMenuA(menu, entry.flags, entry.command, entry.text);
    SetMenuDefaultItem(menu, IDM_ABOUT, FALSE);
    return menu;
}

void BringBack(HWND window) {
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
}

void ShowTrayMenu(AppState& app, HWND window) {
    if (app.aboutOpen || app.trayMenu == nullptr) return;
    POINT pointer = {};
    GetCursorPos(&pointer);
    // In front, or the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(window);
    // The chosen command reaches the window as WM_COMMAND, since no TPM_RETURNCMD flag is passed.
    TrackPopupMenuEx(app.trayMenu, 0, pointer.x, pointer.y, window, nullptr);
    // Switches tasks properly so that the menu opens again next time.
    PostMessageA(window, WM_NULL, 0, 0);
}
