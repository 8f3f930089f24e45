#include "app/shutdown.h"

#include <objbase.h>

#include "app/app_state.h"
#include "app/largest_files_window.h"
#include "app/log_window.h"
#include "app/main_window.h"
#include "app/toolbar.h"
#include "app/tray_icon.h"
#include "view/view_window_win32.h"

namespace {

// Dispatches what is queued. A quit message is dropped: the close that waits
// here posts its own once everything is gone.
void ServeQueuedMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// How often the wait looks again: a thread's post on ending may find the main
// window gone, so it cannot be relied on to wake the wait.
constexpr DWORD kScanPollMilliseconds = 10;

// A scan thread sets the scan controls by sending to this thread and waits
// for that, so a plain join could hang: serve messages until the last thread
// has ended.
void WaitForScans(AppState& app) {
    if (app.document) app.document->BeginClosing();
    for (;;) {
        ServeQueuedMessages();
        if (!app.document || !app.document->ScansRunning()) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kScanPollMilliseconds, QS_ALLINPUT);
    }
}

void DestroyChild(HWND* child) {
    if (*child && IsWindow(*child)) DestroyWindow(*child);
    *child = nullptr;
}

}  // namespace

void BeginShutdown(AppState& app, HWND window) {
    app.closing = true;
    // Off the screen and out of the tray at once, whatever still has to end.
    ShowWindow(window, SW_HIDE);
    RemoveTrayIcon(app, window);
    if (app.document) app.document->BeginClosing();
    // Takes the owned picker, dialogs and menus with it; their modal loops
    // then return to callers that find app.closing set.
    DestroyWindow(window);
}

void FinishShutdown(AppState& app) {
    app.closing = true;
    WaitForScans(app);
    ReleaseApplication(app, app.mainWindow);
}

void ReleaseApplication(AppState& app, HWND window) {
    CloseLargestFilesWindow();
    CloseLogWindow();
    DestroyViewWindow(app.viewWindow);
    app.viewWindow = nullptr;
    if (app.trayMenu) DestroyMenu(app.trayMenu);
    app.trayMenu = nullptr;
    DestroyChild(&app.statusBar);
    DestroyChild(&app.toolbar);
    DestroyToolbarImages(&app.toolbarImages);
    RemoveTrayIcon(app, window);
    if (window && IsWindow(window)) DestroyWindow(window);
    app.mainWindow = nullptr;
    UnregisterClassA(kMainWindowClass, app.instance);
    // No scan runs any more, so nothing can be using the sink.
    SetStatusSink(nullptr);
    app.statusSink.reset();
    app.document.reset();
    // After the document, whose end waits for any scan that could still log.
    app.log.reset();
    app.scanListener.reset();
    if (app.comStarted) CoUninitialize();
    app.comStarted = false;
}
