#pragma once
// The two-part status bar along the main window's bottom edge: part 0 for
// progress, summaries and counts, part 1 for a path.

#include <windows.h>

constexpr int kStatusBarParts = 2;

// Shows "Ready" in part 0.
HWND CreateStatusBar(HWND parent);
