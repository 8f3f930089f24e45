#include "model/progress.h"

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

void ReportProgress(double runningTotal, const ScanTotals& totals) {
    SetProgressText(" %d%%   Files: %s   Directories: %s",
                    ProgressPercent(runningTotal, totals.referenceSize),
                    GroupThousands(totals.totalFiles), GroupThousands(totals.totalFolders));
}
