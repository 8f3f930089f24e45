#pragma once
// The main window's commands: menus, the tray menu and the toolbar share them.

struct AppState;

// Runs the command; false for an id that is not one of the program's
// commands (the window then leaves it to the default processing).
bool RunCommand(AppState& app, int command);
