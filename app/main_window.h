#pragma once
// The main window: its class, its size and the private messages it receives.

#include <windows.h>

constexpr char kMainWindowClass[] = "Vellumap";
constexpr char kMainWindowTitle[] = "Vellumap";
constexpr int kMainWindowWidth = 800;
constexpr int kMainWindowHeight = 400;

// The tray icon's callback; lParam carries the mouse message.
constexpr UINT kTrayIconMessage = WM_USER + 1;
// Posted by a scan thread as it ends (see PostingScanListener).
constexpr UINT kScanEndedMessage = WM_APP + 1;

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT OnCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnSize(HWND window, WPARAM kind);
LRESULT OnNotify(NMHDR* header);
LRESULT OnMouseWheel(int delta);
LRESULT OnTrayIcon(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnScanEnded();
LRESULT OnClose(HWND window);
LRESULT OnDestroy();
