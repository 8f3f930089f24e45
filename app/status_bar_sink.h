#pragma once

#include <windows.h>

#include <mutex>

#include "app/status_bar.h"
#include "foundation/status_output.h"

// Shows status output on the main window's status bar, menu and toolbar. The
// handles are those of the main window; any may be null while it is still being
// built, and output meant for a missing control is dropped.
//
// Texts written on the user-interface thread show at once. Texts from any
// other thread (the scan's progress, one per folder) are kept here, and the
// main window is woken with kStatusTextMessage, which is not posted again
// until it has been handled; it then calls ShowPostedTexts, which shows the
// latest text of each part at most ten times a second (kStatusTextTimer
// brings the rest), and a final text at once. So the writer never waits.
// The scan controls are still set by sending, at a scan's start and end:
// the user-interface thread must keep pumping messages while it waits for
// the scan to end, never block in a plain join.
class StatusBarSink : public StatusSink {
public:
    StatusBarSink(HWND mainWindow, HWND toolbar, HWND statusBar);
    StatusBarSink(const StatusBarSink&) = delete;
    StatusBarSink& operator=(const StatusBarSink&) = delete;

    void ShowText(int part, const char* text) override;
    void ShowFinalText(int part, const char* text) override;
    void ShowScanning(bool scanning) override;

    // User-interface thread, on kStatusTextMessage or kStatusTextTimer.
    void ShowPostedTexts();

private:
    void Keep(int part, const char* text, bool final);
    void ShowKeptTexts();

    HWND mainWindow;
    HWND toolbar;
    HWND statusBar;
    DWORD windowThread;

    // Guards the kept texts and the flags; held only to copy.
    std::mutex lock;
    struct KeptText {
        int part;  // as written: its high byte may carry SBT_* drawing flags
        bool waiting;
        char text[kStatusTextBytes];
    };
    KeptText kept[kStatusBarParts] = {};
    bool wakePosted = false;
    bool finalWaiting = false;

    // User-interface thread only.
    bool shownBefore = false;
    DWORD lastShown = 0;
};
