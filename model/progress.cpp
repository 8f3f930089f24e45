#include "model/progress.h"

#include <algorithm>
#include <climits>

#include "foundation/number_format.h"
#include "foundation/status_output.h"

int ProgressPercent(double runningTotal, double referenceSize) {
    if (!(referenceSize > 0.0)) return 0;
    const double percent = runningTotal * 100.0 / referenceSize;
    if (!(percent < static_cast<double>(INT_MAX))) return INT_MAX;
    if (percent < 0.0) return 0;
    return static_cast<int>(percent);
}

void ReportProgress(double runningTotal, ScanTotals& totals) {
    ReportProgress(runningTotal, totals.totalFiles, totals.totalFolders, totals);
}

void ReportProgress(double runningTotal, int32_t files, int32_t folders, ScanTotals& totals) {
    ScanTexts& texts = totals.control.texts;
    if (!(totals.referenceSize > 0.0)) {
        // No size to measure against: the bytes found so far say more than a
        // percentage of a guess.
        texts.Progress(" %s   Files: %s   Directories: %s", SizeText(runningTotal),
                       GroupThousands(files), GroupThousands(folders));
        return;
    }
    // A reference can be short of what the scan finds (files grew, or the
    // volume's figure was rough): 100 % is the completion text's alone.
    const int percent =
        std::min(ProgressPercent(runningTotal, totals.referenceSize), kMostPercentBeforeTheEnd);
    texts.Progress(" %d%%   Files: %s   Directories: %s", percent, GroupThousands(files),
                   GroupThousands(folders));
}
