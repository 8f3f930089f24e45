#pragma once
// The two-part status bar along the main window's bottom edge: part 0 for
// progress, summaries and counts, part 1 for a path.

#include <windows.h>

#include "view/pixel_scale.h"

constexpr int kStatusBarParts = 2;

// Shows "Ready" in part 0; the parts' edges are at the given scale.
HWND CreateStatusBar(HWND parent, const PixelScale& pixels = PixelScale());
// The parts' edges at a scale (a new DPI).
void SetStatusBarParts(HWND statusBar, const PixelScale& pixels);
