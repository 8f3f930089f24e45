#pragma once

#include <windows.h>

#include "foundation/status_output.h"

// Shows status output on the main window's status bar, menu and toolbar. The
// handles are those of the main window; any may be null while it is still being
// built, and output meant for a missing control is dropped.
//
// Called from the scan thread too: texts are sent, so that thread waits until the
// UI thread has taken them. The UI thread must therefore keep pumping messages
// while it waits for the scan to end, never block in a plain join.
class StatusBarSink : public StatusSink {
public:
    StatusBarSink(HWND mainWindow, HWND toolbar, HWND statusBar);

    void ShowText(int part, const char* text) override;
    void ShowScanning(bool scanning) override;

private:
    HWND mainWindow;
    HWND toolbar;
    HWND statusBar;
};
