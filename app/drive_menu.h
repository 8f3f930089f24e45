#pragma once
// The File menu's drive entries, one per logical drive above "Browse ...".

#include <windows.h>

struct AppState;

// Inserts the drives in the system's order at the top of the menu.
void AddDriveEntries(HMENU fileMenu);

// Scans the drive named by the File-menu entry with this command id.
void ScanDriveEntry(AppState& app, int command);
