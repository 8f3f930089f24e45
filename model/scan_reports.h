#pragma once
// The reports of one document's scans on their way to its observer. Once a
// scan's end is reported, its progress reports are dropped (returning false)
// until the next scan begins, and a progress report already on its way to
// the observer reaches it before the end: a cancel that lands while the scan
// reports once more still has the last word. Nothing waits for that:
// whichever thread hands the last progress report over also hands over the
// end that waited for it. Each scan document keeps its own, so one
// document's ended scan never silences another's.

#include <atomic>
#include <mutex>

#include "model/scan_observer.h"

class ScanReports {
public:
    ScanReports() = default;
    ScanReports(const ScanReports&) = delete;
    ScanReports& operator=(const ScanReports&) = delete;

    // Reports go to this observer from now on, with no scan ended; null (the
    // default) turns them off. The observer must outlive every scan that
    // might still report to it.
    void SetObserver(ScanObserver* observer);

    // Each returns false when nothing was reported (no observer, or a
    // progress report after the end).
    bool Started(const char* path);
    bool Progress(const ScanProgress& progress);
    bool End(const ScanEnding& ending);
    // A new scan's progress is reported again.
    void Begin();
    void Scanning(bool scanning);
    // Straight to the observer, as the scan thread goes: neither is dropped.
    void Planned(const ScanPlan& plan);
    void Finished(const ScanSummary& summary);

private:
    // The progress report has reached the observer: an end that waited for
    // it follows now, from this thread.
    void ProgressHandedOver(ScanObserver* observer);

    std::atomic<ScanObserver*> observer{nullptr};

    // Under lock.
    std::mutex lock;
    bool ended = false;
    int progressOnItsWay = 0;
    bool endWaiting = false;
    ScanEnding waitingEnd;
};
