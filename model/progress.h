#pragma once

#include "model/scan_state.h"

// The scan's progress as a whole percentage of the reference size: 0 when
// there is no positive reference, saturated rather than overflowing.
int ProgressPercent(double runningTotal, double referenceSize);

// The highest percentage a progress line shows.
constexpr int kMostPercentBeforeTheEnd = 99;

// Writes the progress line into the status bar's first part: the percentage
// of the reference size, or without a reference the bytes found so far.
void ReportProgress(double runningTotal, const ScanTotals& totals);
