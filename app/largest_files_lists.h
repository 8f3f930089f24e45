#pragma once
// The two report lists of the largest-files window: their columns, their
// rows and the share bars drawn in the types' rows.

#include <windows.h>
// Built on the types of <windows.h>, so after it.
#include <commctrl.h>

#include <vector>

#include "files/file_types.h"
#include "files/largest_files.h"
#include "view/pixel_scale.h"

constexpr int kShareColumn = 3;

// The types as the Types tab shows them.
struct TypeRows {
    std::vector<TypeTotal> totals;  // most bytes first
    bool remainder = false;         // the last row sums the types past the kept ones
    double scanBytes = 0.0;         // what the shares are of
};

// Column widths chosen at 96 DPI, drawn at the window's.
void AddFileColumns(HWND list, const PixelScale& pixels);
void AddTypeColumns(HWND list, const PixelScale& pixels);
void FillFilesList(HWND list, const std::vector<LargeFile>& rows);
void FillTypesList(HWND list, const TypeRows& types);
// The header's arrow on the sorted column: up for A first or smallest first,
// as Explorer shows it; the other columns without one.
void ShowSortArrow(HWND list, int column, bool ascending);
// Custom draw of the share cell: a bar as long as the share, its figure to
// the right of the longest bar, so that no bar covers a figure.
void DrawShareBar(HWND list, NMLVCUSTOMDRAW* draw, const TypeRows& types, bool greyed,
                  const PixelScale& pixels);
