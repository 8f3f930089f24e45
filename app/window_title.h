#pragma once
// The main window's title and the tray icon's tip name the root whose
// completed scan the map shows: "PATH - Vellumap", or "Vellumap" alone.

#include <cstddef>

// Writes the title into text (size bytes, terminator included). A title that
// does not fit keeps the end of the path, where the folder's own name is,
// behind "...".
void FormatWindowTitle(const char* scannedPath, char* text, size_t size);

// User-interface thread, after a scan has ended: the title and tip for the
// tree the document now holds. Leaves both alone while a scan holds the tree.
void ShowScannedPath();
