#pragma once
// The main window's title and the tray icon's tip name the root the map
// shows, completed or cancelled: "PATH - Vellumap", or "Vellumap" alone; while
// a scan runs, the root it scans: "Scanning PATH - Vellumap".

#include <cstddef>
#include <string>

struct AppState;

// Writes the title into text (size bytes, terminator included), the lead
// ("Scanning ") before the path. A title that does not fit keeps the lead
// and the end of the path, where the folder's own name is, behind "...".
void FormatWindowTitle(const char* scannedPath, char* text, size_t size, const char* lead = "");

// The title of a saved scan shown as the map: "PATH (saved scan of TIME)",
// the time as its file gives it (the writer's "2026-06-11T08:00:00Z" shown
// as "2026-06-11 08:00:00 UTC"), cut as above.
void FormatSavedScanTitle(const char* savedPath, const std::string& time, char* text, size_t size);
// Sets that title and the tray tip.
void ShowSavedScanTitle(AppState& app, const char* savedPath, const std::string& time);

// User-interface thread, once a scan was asked for and after one has ended:
// the title and tip for the scan under way, else for the tree the document
// holds. Leaves both alone while an ended scan's tree is not free yet.
void ShowScannedPath(AppState& app);
