/*
 * Wraps the figures into a ScanProgress with the totals' reference size and hands it to their
 * control's reports.
 */
#include "model/progress.h"

void ReportProgress(double runningTotal, ScanTotals& totals) {
    ReportProgress(runningTotal, totals.totalFiles, totals.totalFolders, totals);
}

void ReportProgress(double runningTotal, int32_t files, int32_t folders, ScanTotals& totals) {
    totals.control.reports.Progress(
        ScanProgress{runningTotal, totals.referenceSize, files, folders});
}
