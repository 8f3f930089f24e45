#pragma once
// The About dialog: the product, its version and the maker's notice.

#include <windows.h>

struct AppState;

// Modal to the main window.
void ShowAboutDialog(AppState& app);

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

INT_PTR OnAboutInit(HWND dialog);
INT_PTR OnAboutCommand(HWND dialog, int command);
INT_PTR OnAboutDestroy(HWND dialog);
