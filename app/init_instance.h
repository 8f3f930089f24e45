#pragma once
// Start-up: the main window with its menu, toolbar, status bar and map view,
// the tray icon, the document and the File menu's drive entries.

struct AppState;

// True when the main window stands and the message loop may run. On failure
// nothing of what was made is left behind.
bool InitInstance(AppState& app);
