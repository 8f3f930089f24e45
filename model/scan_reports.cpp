/*
 * Keeps a scan's end behind any progress report already handed to the observer. Progress counts
 * itself in under the lock before calling out. End parks its ending while any report is out. The
 * thread whose report comes back last then delivers the parked end.
 */
#include "model/scan_reports.h"

void ScanReports::SetObserver(ScanObserver* newObserver) {
    {
        std::lock_guard<std::mutex> guard(lock);
        ended = false;
        endWaiting = false;
    }
    observer.store(newObserver);
}

bool ScanReports::Started(const char* path) {
    ScanObserver* to = observer.load();
    if (to == nullptr) return false;
    to->ScanStarted(path);
    return true;
}

void ScanReports::ProgressHandedOver(ScanObserver* to) {
    ScanEnding waiting;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Only the last report back, with an end parked, delivers it. For example, with two
        // reports out and End waiting, the first back leaves the count at 1 and returns, and the
        // second delivers.
        if (--progressOnItsWay > 0 || !endWaiting) return;
        endWaiting = false;
        waiting = waitingEnd;
    }
    to->ScanEnded(waiting);
}

bool ScanReports::Progress(const ScanProgress& progress) {
    ScanObserver* to = observer.load();
    if (to == nullptr) return false;
    {
        std::lock_guard<std::mutex> guard(lock);
        // After End, progress is dropped until Begin or SetObserver clears ended.
        if (ended) return false;
        ++progressOnItsWay;
    }
    to->ScanProgressed(progress);
    ProgressHandedOver(to);
    return true;
}

bool ScanReports::End(const ScanEnding& ending) {
    ScanObserver* to = observer.load();
    if (to == nullptr) return false;
    {
        std::lock_guard<std::mutex> guard(lock);
        ended = true;
        if (progressOnItsWay > 0) {
            waitingEnd = ending;
            endWaiting = true;
            return true;
        }
    }
    to->ScanEnded(ending);
    return true;
}

void ScanReports::Begin() {
    std::lock_guard<std::mutex> guard(lock);
    ended = false;
}

void ScanReports::Scanning(bool scanning) {
    if (ScanObserver* to = observer.load()) to->ScanningChanged(scanning);
}

void ScanReports::Planned(const ScanPlan& plan) {
    if (ScanObserver* to = observer.load()) to->ScanPlanned(plan);
}

void ScanReports::Finished(const ScanSummary& summary) {
    if (ScanObserver* to = observer.load()) to->ScanFinished(summary);
}
