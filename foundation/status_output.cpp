#include "foundation/status_output.h"

#include <atomic>
#include <cstdarg>
#include <cstring>

namespace {

// Set by the UI thread, read by the scan thread.
std::atomic<StatusSink*> currentSink{nullptr};

const char kCutMark[] = "...";

}  // namespace

void SetStatusSink(StatusSink* sink) {
    currentSink.store(sink);
}

int SetStatusText(int part, const char* format, ...) {
    StatusSink* sink = currentSink.load();
    if (sink == nullptr) {
        return 0;
    }

    char text[kStatusTextBytes];
    va_list args;
    va_start(args, format);
    const int needed = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    if (needed < 0) {
        // Nothing trustworthy was written; an empty text beats stale bytes.
        text[0] = '\0';
    } else if (needed >= kStatusTextBytes) {
        // A silently shortened path would look like a real one.
        char* mark = text + sizeof text - sizeof kCutMark;
        std::memcpy(mark, kCutMark, sizeof kCutMark);
    }
    sink->ShowText(part, text);
    return 1;
}

void SetScanControls(bool scanning) {
    if (StatusSink* sink = currentSink.load()) {
        sink->ShowScanning(scanning);
    }
}
