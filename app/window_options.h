#pragma once
// The Window menu's two switches, each shown by its check mark.

struct AppState;

// "Always on Top": keeps the main window above other windows, or no longer.
void ToggleAlwaysOnTop(AppState& app);

// "Minimized Mode": whether minimising hides the window behind its tray icon
// (checked, as at start) or leaves it on the taskbar.
void ToggleMinimizedMode(AppState& app);
