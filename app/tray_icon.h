#pragma once
// The icon in the notification area, which stays from start-up to shutdown
// and brings the hidden window back, and its pop-up menu.

#include <windows.h>

struct AppState;

// The icon's id among the main window's icons.
constexpr UINT kTrayIconId = 1;

// Adds the icon with the window's title as its tip; the record is kept in the
// application state for adding it again and for the removal. Registers the
// shell's "TaskbarCreated" message.
void AddTrayIcon(AppState& app, HWND window, HINSTANCE instance);
// A restarted shell has an empty tray: the same icon again.
void AddTrayIconAgain(AppState& app);
void RemoveTrayIcon(AppState& app, HWND window);

// The tray menu with "&About Vellumap..." as its (bold) default item; null
// when it cannot be made.
HMENU CreateTrayMenu();

// A double click: the window comes back, normal size, in front.
void BringBack(HWND window);
// A right click: the menu at the pointer, unless the About dialog is open.
void ShowTrayMenu(AppState& app, HWND window);
