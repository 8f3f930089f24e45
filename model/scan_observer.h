#pragma once
// What a scan reports while it runs: figures only. The window turns them into
// its status texts; tests read the figures. Called on whichever thread the
// scan reports from, so an observer must not wait for another thread.

#include <cstdint>

// The figures of a progress report: the bytes found so far and what they are
// measured against (0 or less: no size is known), and the entries counted.
struct ScanProgress {
    double bytes = 0.0;
    double referenceSize = 0.0;
    int32_t files = 0;
    int32_t folders = 0;
};

// How a scan's last report came about: it ran to its end, or the user's
// cancel stopped it (counts are only given for a completed scan).
enum class ScanEnd { Completed, Cancelled };

struct ScanEnding {
    ScanEnd how = ScanEnd::Completed;
    int32_t files = 0;
    int32_t folders = 0;
};

// How a scan goes about its tree, for the log: a scan of the root it
// completed last relists that tree on the scan thread alone; any other lists
// a new tree on the given threads.
struct ScanPlan {
    const char* path = "";
    bool again = false;
    int threads = 1;
};

// The scan thread's own account of a scan that stopped, completed or
// cancelled alike, for the log. The status's last word is ScanEnded's: a
// cancel is reported by whoever gave it.
struct ScanSummary {
    const char* path = "";
    bool complete = false;
    double seconds = 0.0;
    int32_t files = 0;
    int32_t folders = 0;
    double bytes = 0.0;
    int32_t linksNotEntered = 0;
};

class ScanObserver {
public:
    virtual ~ScanObserver() = default;
    virtual void ScanStarted(const char* path) = 0;
    virtual void ScanProgressed(const ScanProgress& progress) = 0;
    virtual void ScanEnded(const ScanEnding& ending) = 0;
    virtual void ScanningChanged(bool scanning) = 0;
    // For the log; an observer that keeps none leaves them be.
    virtual void ScanPlanned(const ScanPlan&) {}
    virtual void ScanFinished(const ScanSummary&) {}
};
