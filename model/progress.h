#pragma once

#include "model/scan_state.h"

// Reports the progress to the totals' observer, through their control: the
// bytes found so far against the reference size, and the totals' counts.
void ReportProgress(double runningTotal, ScanTotals& totals);
// The same for figures counted apart from the totals (a parallel scan's
// listing threads), with the totals' reference and control.
void ReportProgress(double runningTotal, int32_t files, int32_t folders, ScanTotals& totals);
