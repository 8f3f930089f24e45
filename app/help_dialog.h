#pragma once
// The Help dialog: the mouse, the keys and where things are, all in the template.

#include <windows.h>

struct AppState;

// Modal to the main window.
void ShowHelpDialog(AppState& app);

INT_PTR CALLBACK HelpDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR OnHelpCommand(HWND dialog, int command);
