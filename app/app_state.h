#pragma once
// The running program's state: the main window with its controls, the objects
// that live from start-up to shutdown, and the one document. It belongs to the
// user-interface thread. Its owner (WinMain, or a test) keeps it from before
// InitInstance, which fills it, until after FinishShutdown, which empties it
// again; the main window reaches it through AppOf.

#include <windows.h>
// Built on the types of <windows.h>, so after it.
#include <shellapi.h>

#include <memory>

#include "app/app_log.h"
#include "app/settings_dialog.h"
#include "app/status_bar_sink.h"
#include "app/toolbar.h"
#include "scan/disk_document.h"
#include "view/pixel_scale.h"
#include "view/view_window_win32.h"

struct AppState {
    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;
    HWND toolbar = nullptr;
    HWND statusBar = nullptr;
    HWND viewWindow = nullptr;
    ToolbarImages toolbarImages;
    // The main window's DPI, which its controls' pixel sizes follow.
    PixelScale pixels;
    // Kept from start-up: the icon is added again and removed with the same
    // record.
    NOTIFYICONDATAA trayIcon = {};
    // Whether the shell took the icon: only then may minimising hide the
    // window, or it could not be reached again.
    bool trayIconShown = false;
    // "Minimized Mode": minimising hides the window behind the tray icon.
    bool hideWhenMinimized = true;
    // Broadcast by a shell that has (re)started, whose tray is then empty.
    UINT taskbarCreatedMessage = 0;
    HMENU trayMenu = nullptr;
    std::unique_ptr<ScanListener> scanListener;
    std::unique_ptr<StatusBarSink> statusSink;
    std::unique_ptr<DiskDocument> document;
    // The run's log; made with the status bar, gone with the document.
    std::unique_ptr<AppLog> log;
    // Kept for the run only.
    RunSettings settings;
    bool comStarted = false;
    // True while the About dialog is open; the tray icon then offers no menu.
    bool aboutOpen = false;
    // Set by the first close: from then on commands do nothing, and a second
    // close is the same request.
    bool closing = false;
    // How "Check for updates" hands the product page to the shell; tests
    // replace it so that no browser starts.
    ShellExecuteFunction shellExecute = ShellExecuteA;
    // How the tray icon is handed to the shell; tests replace it to play a
    // shell that refuses the icon.
    BOOL(WINAPI* shellNotifyIcon)(DWORD, PNOTIFYICONDATAA) = Shell_NotifyIconA;
};

// The state that the main window was created with; null for any other
// window, and before WM_NCCREATE.
AppState* AppOf(HWND mainWindow);
// From the main window's WM_NCCREATE, whose creation data carries the state.
void KeepAppState(HWND mainWindow, LPARAM createStruct);
// The state of the main window that owns this dialog or window.
AppState* AppOfOwner(HWND owned);
