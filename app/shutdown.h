#pragma once
// The end of the program: WM_CLOSE begins it, WinMain finishes it once the
// message loop has ended.

#include <windows.h>

struct AppState;

// From WM_CLOSE, wherever that is served (the folder picker's or a dialog's
// modal loop too): hides the window and the tray icon, asks the scans to stop
// and destroys the main window, whose WM_DESTROY ends the message loop.
// Nothing is waited on and nothing the caller's stack may still use is freed.
void BeginShutdown(AppState& app, HWND window);

// After the message loop: serves messages until the last scan thread has
// ended (its status calls wait for this thread), then tears everything down.
void FinishShutdown(AppState& app);

// The tear-down alone, in its fixed order; also what a failed start-up made.
void ReleaseApplication(AppState& app, HWND window);
