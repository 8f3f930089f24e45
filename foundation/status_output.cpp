#include "foundation/status_output.h"

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <mutex>

namespace {

// Set by the UI thread, read by the scan thread.
std::atomic<StatusSink*> currentSink{nullptr};

const char kCutMark[] = "...";

// How a scan's progress texts stand against its final text; see SetProgressText.
struct ScanTextOrder {
    std::mutex lock;
    bool ended = false;
    int progressOnItsWay = 0;
    bool finalWaiting = false;
    char finalText[kStatusTextBytes] = {};
};
ScanTextOrder order;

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

// The progress text has reached the sink: a final text that waited for it
// follows now, from this thread.
void ProgressHandedOver(StatusSink* sink) {
    char waiting[kStatusTextBytes];
    {
        std::lock_guard<std::mutex> guard(order.lock);
        if (--order.progressOnItsWay > 0 || !order.finalWaiting) return;
        order.finalWaiting = false;
        std::memcpy(waiting, order.finalText, sizeof waiting);
    }
    sink->ShowFinalText(0, waiting);
}

}  // namespace

void SetStatusSink(StatusSink* sink) {
    {
        std::lock_guard<std::mutex> guard(order.lock);
        order.ended = false;
        order.finalWaiting = false;
    }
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
    Format(text, format, args);
    va_end(args);
    sink->ShowText(part, text);
    return 1;
}

int SetProgressText(const char* format, ...) {
    StatusSink* sink = currentSink.load();
    if (sink == nullptr) return 0;
    {
        std::lock_guard<std::mutex> guard(order.lock);
        if (order.ended) return 0;
        ++order.progressOnItsWay;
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

int SetFinalStatusText(const char* format, ...) {
    StatusSink* sink = currentSink.load();
    if (sink == nullptr) return 0;

    char text[kStatusTextBytes];
    va_list args;
    va_start(args, format);
    Format(text, format, args);
    va_end(args);
    {
        std::lock_guard<std::mutex> guard(order.lock);
        order.ended = true;
        if (order.progressOnItsWay > 0) {
            std::memcpy(order.finalText, text, sizeof text);
            order.finalWaiting = true;
            return 1;
        }
    }
    sink->ShowFinalText(0, text);
    return 1;
}

void BeginScanText() {
    std::lock_guard<std::mutex> guard(order.lock);
    order.ended = false;
}

void SetScanControls(bool scanning) {
    if (StatusSink* sink = currentSink.load()) {
        sink->ShowScanning(scanning);
    }
}
