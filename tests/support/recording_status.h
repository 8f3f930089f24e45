#pragma once
// A status sink for tests: keeps every text it is shown and can act on one as
// it arrives (raise a cancel, change the disk under a running scan).

#include <functional>
#include <string>
#include <vector>

#include "foundation/status_output.h"
#include "model/scan_observer.h"

class RecordingStatus : public StatusSink {
public:
    struct Text {
        int part;
        std::string text;
    };

    // Runs after a text is recorded; index counts texts from 0.
    std::function<void(size_t index, const std::string& text)> onText;

    void ShowText(int part, const char* text) override {
        texts.push_back({part, text});
        if (onText) onText(texts.size() - 1, texts.back().text);
    }
    void ShowScanning(bool scanning) override { scanStates.push_back(scanning); }

    std::vector<Text> texts;
    std::vector<bool> scanStates;
};

// Installs a sink for one scope; status output is off again afterwards.
class ScopedStatusSink {
public:
    explicit ScopedStatusSink(StatusSink* sink) { SetStatusSink(sink); }
    ~ScopedStatusSink() { SetStatusSink(nullptr); }
    ScopedStatusSink(const ScopedStatusSink&) = delete;
    ScopedStatusSink& operator=(const ScopedStatusSink&) = delete;
};

// A scan observer for tests on one thread: keeps every report it is given
// and can act on a progress report as it arrives (raise a cancel).
class RecordingScan : public ScanObserver {
public:
    // Runs after a progress report is recorded; index counts them from 0.
    std::function<void(size_t index, const ScanProgress& progress)> onProgress;

    void ScanStarted(const char* path) override { paths.push_back(path); }
    void ScanProgressed(const ScanProgress& report) override {
        progress.push_back(report);
        if (onProgress) onProgress(progress.size() - 1, progress.back());
    }
    void ScanEnded(const ScanEnding& ending) override { ends.push_back(ending); }
    void ScanningChanged(bool scanning) override { scanStates.push_back(scanning); }

    std::vector<std::string> paths;
    std::vector<ScanProgress> progress;
    std::vector<ScanEnding> ends;
    std::vector<bool> scanStates;
};
