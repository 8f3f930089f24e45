#include "foundation/log_output.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<LogSink*> currentSink{nullptr};

const char kCutMark[] = "...";

}  // namespace

void SetLogSink(LogSink* sink) { currentSink.store(sink); }

int LogLine(const char* format, ...) {
    LogSink* sink = currentSink.load();
    if (sink == nullptr) return 0;
    char text[kStatusTextBytes];
    va_list args;
    va_start(args, format);
    const int needed = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (needed < 0) {
        text[0] = '\0';
    } else if (needed >= kStatusTextBytes) {
        std::memcpy(text + sizeof text - sizeof kCutMark, kCutMark, sizeof kCutMark);
    }
    sink->AddLogLine(std::time(nullptr), text);
    return 1;
}

void LogQueue::AddLogLine(std::time_t moment, const char* text) {
    bool wakeNow = false;
    {
        std::lock_guard<std::mutex> guard(lock);
        waiting.push_back(Entry{moment, text});
        if (waiting.size() > mostLines) {
            waiting.pop_front();
            ++dropped;
        }
        wakeNow = !wakePosted;
        wakePosted = true;
    }
    if (wakeNow && wake) wake();
}

void LogQueue::Take(std::vector<Entry>* entries, size_t* lost) {
    std::lock_guard<std::mutex> guard(lock);
    entries->assign(std::make_move_iterator(waiting.begin()),
                    std::make_move_iterator(waiting.end()));
    waiting.clear();
    *lost = dropped;
    dropped = 0;
    wakePosted = false;
}
