#include "foundation/scan_status_texts.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "foundation/number_format.h"

const char kScanCancelledText[] = "Scan cancelled";

int ProgressPercent(double runningTotal, double referenceSize) {
    if (!(referenceSize > 0.0)) return 0;
    const double percent = runningTotal * 100.0 / referenceSize;
    if (!(percent < static_cast<double>(INT_MAX))) return INT_MAX;
    if (percent < 0.0) return 0;
    return static_cast<int>(percent);
}

void ProgressStatusText(StatusText& text, double bytes, double referenceSize, int32_t files,
                        int32_t folders) {
    if (!(referenceSize > 0.0)) {
        // No size to measure against: the bytes found so far say more than a
        // percentage of a guess.
        std::snprintf(text, sizeof text, " %s   Files: %s   Directories: %s", SizeText(bytes),
                      GroupThousands(files), GroupThousands(folders));
        return;
    }
    // A reference can be short of what the scan finds (files grew, or the
    // volume's figure was rough): 100 % is the completion text's alone.
    const int percent = std::min(ProgressPercent(bytes, referenceSize), kMostPercentBeforeTheEnd);
    std::snprintf(text, sizeof text, " %d%%   Files: %s   Directories: %s", percent,
                  GroupThousands(files), GroupThousands(folders));
}

void CompletionStatusText(StatusText& text, int32_t files, int32_t folders) {
    std::snprintf(text, sizeof text, " 100%%   Files: %s   Directories: %s", GroupThousands(files),
                  GroupThousands(folders));
}

void FiguresStatusText(StatusText& text, int32_t files, int32_t folders) {
    std::snprintf(text, sizeof text, "Files: %s   Directories: %s", GroupThousands(files),
                  GroupThousands(folders));
}

void FiguresWithChangeStatusText(StatusText& text, int32_t files, int32_t folders,
                                 const char* change) {
    std::snprintf(text, sizeof text, "Files: %s   Directories: %s   %s", GroupThousands(files),
                  GroupThousands(folders), change);
}

void ItemFiguresStatusText(StatusText& text, int32_t files, int32_t folders, double bytes,
                           const char* change) {
    std::snprintf(text, sizeof text, "Files=%d     Directories=%d    Size=%s %s%s",
                  static_cast<int>(files), static_cast<int>(folders), SizeText(bytes),
                  change[0] == '\0' ? "" : "   ", change);
}
