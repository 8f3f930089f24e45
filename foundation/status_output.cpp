#include "foundation/status_output.h"

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <mutex>

namespace {

// Set by the UI thread, read by the scan thread.
std::atomic<StatusSink*> currentSink{nullptr};

const char kCutMark[] = "...";

void Format(char (&text)[kStatusTextBytes], const char* format, va_list args) {
    const int needed = std::vsnprintf(text, sizeof text, format, args);
    if (needed < 0) {
        // Nothing trustworthy was written; an empty text beats stale bytes.
        text[0] = '\0';
    } else if (needed >= kStatusTextBytes) {
        // A silently shortened path would look like a real one.
        char* mark = text + sizeof text - sizeof kCutMark;
        std::memcpy(mark, kCutMark, sizeof kCutMark);
    }
}

// One text into one part of the sink, if there is one: 1 when written.
int ShowFormatted(StatusSink* sink, int part, const char* format, va_list args) {
    if (sink == nullptr) return 0;
    char text[kStatusTextBytes];
    Format(text, format, args);
    sink->ShowText(part, text);
    return 1;
}

}  // namespace

void SetStatusSink(StatusSink* sink) { currentSink.store(sink); }

int SetStatusText(int part, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = ShowFormatted(currentSink.load(), part, format, args);
    va_end(args);
    return written;
}

void ScanTexts::SetSink(StatusSink* sink) {
    {
        std::lock_guard<std::mutex> guard(lock);
        ended = false;
        finalWaiting = false;
    }
    ownSink.store(sink);
}

StatusSink* ScanTexts::Sink() const {
    StatusSink* own = ownSink.load();
    return own ? own : currentSink.load();
}

void ScanTexts::ProgressHandedOver(StatusSink* sink) {
    char waiting[kStatusTextBytes];
    {
        std::lock_guard<std::mutex> guard(lock);
        if (--progressOnItsWay > 0 || !finalWaiting) return;
        finalWaiting = false;
        std::memcpy(waiting, finalText, sizeof waiting);
    }
    sink->ShowFinalText(0, waiting);
}

int ScanTexts::Progress(const char* format, ...) {
    StatusSink* sink = Sink();
    if (sink == nullptr) return 0;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (ended) return 0;
        ++progressOnItsWay;
    }

    char text[kStatusTextBytes];
    va_list args;
    va_start(args, format);
    Format(text, format, args);
    va_end(args);
    sink->ShowText(0, text);
    ProgressHandedOver(sink);
    return 1;
}

int ScanTexts::Final(const char* format, ...) {
    StatusSink* sink = Sink();
    if (sink == nullptr) return 0;

    char text[kStatusTextBytes];
    va_list args;
    va_start(args, format);
    Format(text, format, args);
    va_end(args);
    {
        std::lock_guard<std::mutex> guard(lock);
        ended = true;
        if (progressOnItsWay > 0) {
            std::memcpy(finalText, text, sizeof text);
            finalWaiting = true;
            return 1;
        }
    }
    sink->ShowFinalText(0, text);
    return 1;
}

int ScanTexts::Text(int part, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = ShowFormatted(Sink(), part, format, args);
    va_end(args);
    return written;
}

void ScanTexts::Begin() {
    std::lock_guard<std::mutex> guard(lock);
    ended = false;
}

void ScanTexts::Scanning(bool scanning) {
    if (StatusSink* sink = Sink()) sink->ShowScanning(scanning);
}

void SetScanControls(bool scanning) {
    if (StatusSink* sink = currentSink.load()) {
        sink->ShowScanning(scanning);
    }
}
