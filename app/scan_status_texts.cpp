/*
 * Turns a scan's reports into window output: the start puts the path in status part 1, progress
 * and the ending go to part 0, the scanning flag sets the Scan/Cancel controls, and the plan and
 * summary each become one log line. One object serves every scan, and it has no fields, so
 * concurrent calls share nothing but the sinks they write to.
 */
#include "app/scan_status_texts.h"

#include "foundation/log_output.h"
#include "foundation/scan_status_texts.h"
#include "foundation/status_output.h"

namespace {

class StatusTextObserver : public ScanObserver {
public:
    void ScanStarted(const char* path) override { SetStatusText(1, "%s", path); }

    void ScanProgressed(const ScanProgress& progress) override {
        StatusText text;
        ProgressStatusText(text, progress.bytes, progress.referenceSize, progress.files,
                           progress.folders);
        SetStatusText(0, "%s", text);
    }

    void ScanEnded(const ScanEnding& ending) override {
        // A cancelled scan shows only the fixed cancel text, not the counts reached so far.
        if (ending.how == ScanEnd::Cancelled) {
            ShowFinalStatusText(0, kScanCancelledText);
            return;
        }
        StatusText text;
        CompletionStatusText(text, ending.files, ending.folders);
        ShowFinalStatusText(0, text);
    }

    void ScanningChanged(bool scanning) override { SetScanControls(scanning); }

    void ScanPlanned(const ScanPlan& plan) override {
        StatusText line;
        ScanStartLogText(line, plan.path, plan.again, plan.threads);
        LogLine("%s", line);
    }

    void ScanFinished(const ScanSummary& summary) override {
        StatusText line;
        ScanEndLogText(line, summary.path, summary.complete, summary.seconds, summary.files,
                       summary.folders, summary.bytes, summary.linksNotEntered);
        LogLine("%s", line);
    }
};

}  // namespace

ScanObserver* ScanStatusTexts() {
    // Stateless: scan threads of any document may call it at once.
    static StatusTextObserver observer;
    return &observer;
}
