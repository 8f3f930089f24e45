#pragma once
// What a path handed to the program opens: from its command line or dropped on
// its window.

#include <windows.h>
// Built on the types of <windows.h>, so after it.
#include <shellapi.h>

#include <string>

#include "saved/saved_scan.h"

struct AppState;

// A folder or drive ("D:", a "\\?\" or UNC path) is scanned, a file is opened
// as a saved scan; anything else leaves the program as it was, with "Cannot
// open PATH" (or a refused saved scan's line and reason) in the status bar
// and drawn on the map until the next command.
void OpenPath(AppState& app, const char* path);

// Scans the folder or drive as the map's new root, its path trimmed as roots
// are (TrimRootPath), and names it in the title while the scan runs.
void ScanFolder(AppState& app, const char* path);

// Shows a saved scan as the map, in place of the current tree; a refused
// one, or one that a running scan keeps out, is reported in the status bar
// (and the log), and that text given in error when asked for.
bool OpenSavedScan(AppState& app, const char* path, std::string* error = nullptr);
// The same, telling a refused file apart: false with failure's reason set
// when the reader refused it, with the reason empty when nothing was read
// (a scan runs); it reports nothing.
bool ShowSavedScan(AppState& app, const char* path, LoadFailure* failure);

// Takes the error line of the last drop or path off the map.
void ClearErrorOnMap(AppState& app);

// The first item of a drop, as OpenPath; the drop is finished either way.
void OpenDroppedItem(AppState& app, HDROP drop);
