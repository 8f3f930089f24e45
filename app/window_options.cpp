/*
 * Flips the Window menu's switches and sets each menu entry's check mark to match; always-on-top
 * is read from the main window's extended style, minimised mode from the AppState flag.
 */
#include "app/window_options.h"

#include <windows.h>

#include "app/app_state.h"
#include "app/command_ids.h"

namespace {

void CheckEntry(AppState& app, int command, bool checked) {
    CheckMenuItem(GetMenu(app.mainWindow), command,
                  MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace

void ToggleAlwaysOnTop(AppState& app) {
    // The window's own style is the one record of the switch.
    const bool onTop = (GetWindowLongA(app.mainWindow, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0;
    SetWindowPos(app.mainWindow, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CheckEntry(app, IDM_ALWAYS_ON_TOP, onTop);
}

void ToggleMinimizedMode(AppState& app) {
    app.hideWhenMinimized = !app.hideWhenMinimized;
    CheckEntry(app, IDM_MINIMIZED_MODE, app.hideWhenMinimized);
}
