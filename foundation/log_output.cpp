/*
 * Routes formatted log lines to one program-wide sink held in an atomic pointer. LogQueue is a
 * sink that buffers lines under a mutex for a reader that drains them with Take, waking that
 * reader through a callback once per batch.
 */
#include "foundation/log_output.h"

#include <atomic>
#include <cstdarg>

namespace {

std::atomic<LogSink*> currentSink{nullptr};

int LogFormatted(LogKind kind, const char* format, va_list args) {
    LogSink* sink = currentSink.load();
    // With no sink the format arguments are never read, so turning logging off also skips
    // formatting.
    if (sink == nullptr) return 0;
    StatusText text;
    FormatStatusTextV(text, format, args);
    sink->AddLogLine(std::time(nullptr), kind, text);
    return 1;
}

}  // namespace

void SetLogSink(LogSink* sink) { currentSink.store(sink); }

int LogLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int logged = LogFormatted(LogKind::Plain, format, args);
    va_end(args);
    return logged;
}

int LogLineOfKind(LogKind kind, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int logged = LogFormatted(kind, format, args);
    va_end(args);
    return logged;
}

void LogQueue::AddLogLine(std::time_t moment, LogKind kind, const char* text) {
    bool wakeNow = false;
    {
        std::lock_guard<std::mutex> guard(lock);
        waiting.push_back(Entry{moment, kind, text});
        if (waiting.size() > mostLines) {
            waiting.pop_front();
            ++dropped;
        }
        // Only the first line after a Take calls wake. The call is made after the lock is
        // released, so wake never runs while the queue is locked.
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
    // Clearing the flag here lets the next added line wake the reader again.
    wakePosted = false;
}
