#pragma once
// The running program's state: the main window with its controls, the objects
// that live from start-up to shutdown, and the one document. It belongs to the
// user-interface thread; InitInstance fills it and ShutdownApplication empties
// it again.

#include <windows.h>
// Built on the types of <windows.h>, so after it.
#include <shellapi.h>

#include <memory>

#include "app/status_bar_sink.h"
#include "app/toolbar.h"
#include "scan/disk_document.h"
#include "view/view_window.h"

struct AppState {
    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;
    HWND toolbar = nullptr;
    HWND statusBar = nullptr;
    HWND viewWindow = nullptr;
    ToolbarImages toolbarImages;
    // Kept from start-up: the icon is removed with the same record.
    NOTIFYICONDATAA trayIcon = {};
    HMENU trayMenu = nullptr;
    std::unique_ptr<ScanListener> scanListener;
    std::unique_ptr<StatusBarSink> statusSink;
    std::unique_ptr<DiskDocument> document;
    bool comStarted = false;
    // True while the About dialog is open; the tray icon then offers no menu.
    bool aboutOpen = false;
    // Set by the first close: from then on commands do nothing, and a second
    // close while the first waits for the scans is ignored.
    bool closing = false;
    // How "Check for updates" hands the product page to the shell; tests
    // replace it so that no browser starts.
    ShellExecuteFunction shellExecute = ShellExecuteA;
};

extern AppState app;
