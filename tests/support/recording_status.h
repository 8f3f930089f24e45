#pragma once
// A status sink for tests: keeps every text it is shown and can act on one as
// it arrives (raise a cancel, change the disk under a running scan).

#include <functional>
#include <string>
#include <vector>

#include "foundation/status_output.h"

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
