#pragma once
// The log window: a modeless window listing the run's log, newest last.

#include <windows.h>

class AppLog;
struct AppState;

// Opens the window, or brings it to the front when it is open.
void ShowLogWindow(AppState& app);
// Shows the log's lines as they stand now; nothing when the window is closed.
void SyncLogWindow(const AppLog& log);
// The window and its list, or null when it is closed; for tests.
HWND LogWindow();
HWND LogWindowList();
HWND LogWindowSkippedLinksSwitch();
// Closes it (shutdown).
void CloseLogWindow();
