#include "app/status_bar_sink.h"

#include <commctrl.h>

#include "app/command_ids.h"

namespace {

void EnableToolbarButton(HWND toolbar, int command, bool enabled) {
    SendMessageA(toolbar, TB_ENABLEBUTTON, static_cast<WPARAM>(command),
                 MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

}  // namespace

StatusBarSink::StatusBarSink(HWND mainWindow, HWND toolbar, HWND statusBar)
    : mainWindow(mainWindow), toolbar(toolbar), statusBar(statusBar) {}

void StatusBarSink::ShowText(int part, const char* text) {
    if (statusBar == nullptr) {
        return;
    }
    // The part goes through untouched: its high byte may carry SBT_* drawing flags.
    SendMessageA(statusBar, SB_SETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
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
