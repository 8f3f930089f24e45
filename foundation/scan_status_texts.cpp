/*
 * Formats a scan's figures into fixed-size status texts and log lines, grouping counts and sizing
 * bytes through the number_format helpers. ProgressPercent feeds ProgressStatusText, which caps
 * the percentage below the end so that only CompletionStatusText writes 100 %. The other functions
 * are independent formatters that the caller picks by situation.
 */
#include "foundation/scan_status_texts.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "foundation/number_format.h"

const char kScanCancelledText[] = "Scan cancelled";

namespace {

// Only exactly 1 takes the singular, so 0 reads "0 files".
const char* CountedNoun(int64_t count, const char* one, const char* many) {
    return count == 1 ? one : many;
}

}  // namespace

int ProgressPercent(double runningTotal, double referenceSize) {
    // The negated test also turns a NaN reference, which fails every comparison, into 0, along
    // with zero and negative ones.
    if (!(referenceSize > 0.0)) return 0;
    const double percent = runningTotal * 100.0 / referenceSize;
    // A NaN or huge percentage fails "<" and saturates here, before a cast that would be undefined
    // out of int's range.
    if (!(percent < static_cast<double>(INT_MAX))) return INT_MAX;
    if (percent < 0.0) return 0;
    // Truncates toward zero: 999 of 1000 bytes gives 99.9 and then 99, never 100.
    return static_cast<int>(percent);
}

void ProgressStatusText(StatusText& text, double bytes, double referenceSize, int32_t files,
                        int32_t folders) {
    // Same negated test as ProgressPercent, so a NaN reference also takes this branch.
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
    // The three-space separator is added only for a nonempty change, so no change leaves no
    // trailing spaces.
    std::snprintf(text, sizeof text, "Files=%d     Directories=%d    Size=%s %s%s",
                  static_cast<int>(files), static_cast<int>(folders), SizeText(bytes),
                  change[0] == '\0' ? "" : "   ", change);
}

void ScanStartLogText(StatusText& text, const char* path, bool again, int threads) {
    if (again) {
        // A repeat scan always states 1 thread; the threads argument goes unused then.
        FormatStatusText(text, "Scan of %s started (again, on 1 thread)", path);
        return;
    }
    FormatStatusText(text, "Scan of %s started on %d %s", path, threads,
                     CountedNoun(threads, "thread", "threads"));
}

void ScanEndLogText(StatusText& text, const char* path, bool complete, double seconds,
                    int32_t files, int32_t folders, double bytes, int32_t linksNotEntered) {
    // The links not entered are counted here, their own lines shown only on request.
    char links[64] = "";
    // Zero or negative counts leave links empty, so the final %s adds nothing.
    if (linksNotEntered > 0) {
        std::snprintf(links, sizeof links, ", %s %s not entered", GroupThousands(linksNotEntered),
                      CountedNoun(linksNotEntered, "link", "links"));
    }
    // FormatStatusText cuts an overlong result and ends it in "...", so a long path still gives a
    // bounded line.
    FormatStatusText(text, "Scan of %s %s after %.1f s: %s %s, %s %s, %s%s", path,
                     complete ? "completed" : "cancelled", seconds, GroupThousands(files),
                     CountedNoun(files, "file", "files"), GroupThousands(folders),
                     CountedNoun(folders, "folder", "folders"), SizeText(bytes), links);
}
