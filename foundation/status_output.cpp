#include "foundation/status_output.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Set by the UI thread, read by the scan thread.
std::atomic<StatusSink*> currentSink{nullptr};

// One text into one part of the sink, if there is one: 1 when written.
int ShowFormatted(StatusSink* sink, int part, const char* format, va_list args) {
    if (sink == nullptr) return 0;
    StatusText text;
    FormatStatusTextV(text, format, args);
    sink->ShowText(part, text);
    return 1;
}

}  // namespace

void FormatStatusTextV(StatusText& text, const char* format, va_list args) {
    static const char kCutMark[] = "...";
    const int needed = std::vsnprintf(text, sizeof text, format, args);
    if (needed < 0) {
        // Nothing trustworthy was written; an empty text beats stale bytes.
        text[0] = '\0';
    } else if (needed >= kStatusTextBytes) {
        std::memcpy(text + sizeof text - sizeof kCutMark, kCutMark, sizeof kCutMark);
    }
}

void FormatStatusText(StatusText& text, const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatStatusTextV(text, format, args);
    va_end(args);
}

void SetStatusSink(StatusSink* sink) { currentSink.store(sink); }

int SetStatusText(int part, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int written = ShowFormatted(currentSink.load(), part, format, args);
    va_end(args);
    return written;
}

int ShowFinalStatusText(int part, const char* text) {
    StatusSink* sink = currentSink.load();
    if (sink == nullptr) return 0;
    sink->ShowFinalText(part, text);
    return 1;
}

void SetScanControls(bool scanning) {
    if (StatusSink* sink = currentSink.load()) {
        sink->ShowScanning(scanning);
    }
}
