#pragma once
// The main window: its class, its size and the private messages it receives.

#include <windows.h>
// Built on the types of <windows.h>, so after it.
#include <shellapi.h>

struct AppState;

constexpr char kMainWindowClass[] = "Vellumap";
constexpr char kMainWindowTitle[] = "Vellumap";
// At 96 DPI.
constexpr int kMainWindowWidth = 800;
constexpr int kMainWindowHeight = 400;

// The tray icon's callback; lParam carries the mouse message.
constexpr UINT kTrayIconMessage = WM_USER + 1;
// Posted by a scan thread as it ends (see PostingScanListener).
constexpr UINT kScanEndedMessage = WM_APP + 1;
// Posted when another thread has written a status text (see StatusBarSink),
// and the timer that shows what came too soon after the last text shown.
constexpr UINT kStatusTextMessage = WM_APP + 2;
constexpr UINT_PTR kStatusTextTimer = 1;
// Posted by a scan thread that has lent its partial tree (see TreeLending).
constexpr UINT kTreeLentMessage = WM_APP + 3;

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT OnCommand(AppState& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OnSize(AppState& app, HWND window, WPARAM kind);
// The window's DPI changed (another monitor, another scale): its controls and
// the map take the new pixel sizes, and the window the suggested rectangle.
LRESULT OnDpiChanged(AppState& app, HWND window, int dpi, const RECT* suggested);
LRESULT OnNotify(NMHDR* header);
// With Ctrl held the wheel zooms at the hovered node instead of the pointer.
LRESULT OnMouseWheel(AppState& app, int delta, WORD keys, LPARAM screenPoint);
LRESULT OnDropFiles(AppState& app, HDROP drop);
LRESULT OnSetFocus(AppState& app);
// A menu about to open: its entries that depend on the scan are set.
LRESULT OnInitMenuPopup(AppState& app, HMENU menu);
LRESULT OnTrayIcon(AppState& app, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A (re)started shell's broadcast: its tray is empty.
LRESULT OnTaskbarCreated(AppState& app, HWND window);
LRESULT OnScanEnded(AppState& app);
LRESULT OnTreeLent(AppState& app);
LRESULT OnStatusText(AppState& app);
LRESULT OnTimer(AppState& app, HWND window, UINT message, WPARAM timer, LPARAM lParam);
LRESULT OnClose(AppState& app, HWND window);
LRESULT OnDestroy();
