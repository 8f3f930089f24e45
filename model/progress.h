#pragma once

#include "model/scan_state.h"

// The scan's progress as a whole percentage of the reference size: 0 when
// there is no positive reference, saturated rather than overflowing.
int ProgressPercent(double runningTotal, double referenceSize);

// The highest percentage a progress line shows.
constexpr int kMostPercentBeforeTheEnd = 99;

// Writes the progress line into the status bar's first part, through the
// totals' control: the percentage of the reference size, or without a
// reference the bytes found so far.
void ReportProgress(double runningTotal, ScanTotals& totals);
// The same for figures counted apart from the totals (a parallel scan's
// listing threads), with the totals' reference and control.
void ReportProgress(double runningTotal, int32_t files, int32_t folders, ScanTotals& totals);
