#pragma once
// The "Largest files" window: a modeless window with two tabs, the largest
// files of the last completed scan and its files by type. It leads from a
// file to its place in the map and to the shell's menu for it.

#include <windows.h>

struct AppState;

// Opens the window, or brings it to the front when it is open.
void ShowLargestFilesWindow(AppState& app);
// Fills the lists again from the document (a scan completed, a folder's
// files changed); greyed while a scan holds the figures.
void RefreshLargestFilesWindow();
// The window, or null when it is closed; for tests.
HWND LargestFilesWindow();
// Closes it (shutdown).
void CloseLargestFilesWindow();
