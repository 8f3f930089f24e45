#include "app/status_bar_sink.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "app/command_ids.h"
#include "app/main_window.h"

namespace {

// At most ten texts a second: faster than anyone reads, and each one costs
// the user-interface thread a repaint of the bar.
constexpr DWORD kShowInterval = 100;

void EnableToolbarButton(HWND toolbar, int command, bool enabled) {
    SendMessageA(toolbar, TB_ENABLEBUTTON, static_cast<WPARAM>(command),
                 MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

}  // namespace

StatusBarSink::StatusBarSink(HWND mainWindow, HWND toolbar, HWND statusBar)
    : mainWindow(mainWindow),
      toolbar(toolbar),
      statusBar(statusBar),
      windowThread(statusBar ? GetWindowThreadProcessId(statusBar, nullptr) : 0) {}

void StatusBarSink::ShowText(int part, const char* text) { Keep(part, text, false); }

void StatusBarSink::ShowFinalText(int part, const char* text) { Keep(part, text, true); }

void StatusBarSink::Keep(int part, const char* text, bool final) {
    // The low byte names the part; one the bar does not have shows nowhere.
    const int index = part & 0xFF;
    if (statusBar == nullptr || index >= kStatusBarParts) return;
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(lock);
        KeptText& slot = kept[index];
        slot.part = part;
        slot.waiting = true;
        std::snprintf(slot.text, sizeof slot.text, "%s", text);
        // A final text wakes the window even while a wake-up is pending, so
        // that it does not wait out the interval.
        wake = !wakePosted || (final && !finalWaiting);
        wakePosted = true;
        finalWaiting = finalWaiting || final;
    }
    if (GetCurrentThreadId() == windowThread) {
        ShowKeptTexts();
    } else if (wake) {
        PostMessageA(mainWindow, kStatusTextMessage, 0, 0);
    }
}

void StatusBarSink::ShowPostedTexts() {
    const DWORD now = GetTickCount();
    bool final;
    {
        std::lock_guard<std::mutex> guard(lock);
        final = finalWaiting;
    }
    const DWORD since = now - lastShown;
    if (!final && shownBefore && since < kShowInterval) {
        SetTimer(mainWindow, kStatusTextTimer, kShowInterval - since, nullptr);
        return;
    }
    KillTimer(mainWindow, kStatusTextTimer);
    ShowKeptTexts();
    shownBefore = true;
    lastShown = now;
}

void StatusBarSink::ShowKeptTexts() {
    KeptText shown[kStatusBarParts];
    {
        std::lock_guard<std::mutex> guard(lock);
        for (int i = 0; i < kStatusBarParts; ++i) {
            shown[i].waiting = kept[i].waiting;
            if (!kept[i].waiting) continue;
            shown[i].part = kept[i].part;
            std::memcpy(shown[i].text, kept[i].text, sizeof shown[i].text);
            kept[i].waiting = false;
        }
        wakePosted = false;
        finalWaiting = false;
    }
    for (const KeptText& text : shown) {
        if (!text.waiting) continue;
        // The part goes through untouched: its high byte may carry SBT_* drawing flags.
        SendMessageA(statusBar, SB_SETTEXTA, static_cast<WPARAM>(text.part),
                     reinterpret_cast<LPARAM>(text.text));
    }
}

void StatusBarSink::ShowScanning(bool scanning) {
    if (mainWindow != nullptr) {
        // Not a window message, so safe from the scan thread as well.
        if (HMENU menu = GetMenu(mainWindow)) {
            EnableMenuItem(menu, IDM_SCAN, MF_BYCOMMAND | (scanning ? MF_GRAYED : MF_ENABLED));
        }
    }
    if (toolbar != nullptr) {
        EnableToolbarButton(toolbar, IDM_SCAN, !scanning);
        EnableToolbarButton(toolbar, IDM_CANCEL_SCAN, scanning);
    }
}
