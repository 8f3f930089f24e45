#pragma once

#include <atomic>
#include <cstdio>
#include <mutex>

// The scan and the views report progress through this seam, so they build
// without the window that shows it (and natively on Linux). A sink is called
// on whichever thread writes, and must not wait for another thread.
class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void ShowText(int part, const char* text) = 0;
    // The last text of a scan: its completion or its cancel. A sink that
    // shows texts at its own pace shows this one without delay.
    virtual void ShowFinalText(int part, const char* text) { ShowText(part, text); }
    virtual void ShowScanning(bool scanning) = 0;
};

// Status texts are formatted into a buffer of this size, terminator included.
constexpr int kStatusTextBytes = 1028;

// MinGW's plain "printf" archetype checks against msvcrt, but the vsnprintf this
// program calls there is MinGW's C99 one; check formats against what runs.
#if defined(__MINGW_PRINTF_FORMAT)
#define VELLUMAP_STATUS_PRINTF_FORMAT __MINGW_PRINTF_FORMAT
#else
#define VELLUMAP_STATUS_PRINTF_FORMAT printf
#endif

// Program-wide; null turns status output off. The sink must outlive every call
// that might still be running on another thread when it is replaced.
void SetStatusSink(StatusSink* sink);

// Returns 0 (and formats nothing) without a sink, else 1. A text longer than
// kStatusTextBytes - 1 is cut and ends in "...".
int SetStatusText(int part, const char* format, ...)
    __attribute__((format(VELLUMAP_STATUS_PRINTF_FORMAT, 2, 3)));

// The texts of one document's scans: its progress and final texts in part
// 0, the scanned path in part 1, and the scanning switch. Once a scan's final
// text is written, its progress texts are dropped (returning 0) until the
// next scan begins, and a progress text already on its way to the sink
// reaches it before the final one: a cancel that lands while the scan writes
// one more line still has the last word. Nothing waits for that: whichever
// thread hands the last progress text over also hands over the final text
// that waited for it. Each scan document keeps its own, so one document's
// ended scan never silences another's.
class ScanTexts {
public:
    ScanTexts() = default;
    ScanTexts(const ScanTexts&) = delete;
    ScanTexts& operator=(const ScanTexts&) = delete;

    // The texts go to this sink from now on, with no scan ended; null (the
    // default) sends them to the program-wide sink.
    void SetSink(StatusSink* sink);

    // Each returns 0 (and formats nothing) without a sink, else 1, as
    // SetStatusText does.
    int Progress(const char* format, ...)
        __attribute__((format(VELLUMAP_STATUS_PRINTF_FORMAT, 2, 3)));
    int Final(const char* format, ...) __attribute__((format(VELLUMAP_STATUS_PRINTF_FORMAT, 2, 3)));
    int Text(int part, const char* format, ...)
        __attribute__((format(VELLUMAP_STATUS_PRINTF_FORMAT, 3, 4)));
    // A new scan's progress shows again.
    void Begin();
    void Scanning(bool scanning);

private:
    StatusSink* Sink() const;
    // The progress text has reached the sink: a final text that waited for
    // it follows now, from this thread.
    void ProgressHandedOver(StatusSink* sink);

    std::atomic<StatusSink*> ownSink{nullptr};

    // Under lock.
    std::mutex lock;
    bool ended = false;
    int progressOnItsWay = 0;
    bool finalWaiting = false;
    char finalText[kStatusTextBytes] = {};
};

void SetScanControls(bool scanning);
