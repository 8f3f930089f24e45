#pragma once
// The run's log lines, written from any thread (a scan's listing threads
// included) through this seam, so that the scan builds without the window
// that shows them.

#include <cstddef>
#include <ctime>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/status_output.h"

// What a line tells: most lines are shown as they come; a link a scan did not
// enter is no failure, so its line is shown only on request.
enum class LogKind { Plain, SkippedLink };

class LogSink {
public:
    virtual ~LogSink() = default;
    // Any thread; must not wait for another thread.
    virtual void AddLogLine(std::time_t moment, LogKind kind, const char* text) = 0;
};

// Program-wide; null turns log output off. The sink must outlive every call
// that might still be running on another thread when it is replaced.
void SetLogSink(LogSink* sink);

// Formats one line (cut visibly at kStatusTextBytes, as status texts are)
// and hands it to the sink with the current time; 0 without a sink, else 1.
int LogLine(const char* format, ...) __attribute__((format(VELLUMAP_STATUS_PRINTF_FORMAT, 1, 2)));
// The same, for a line of the kind given.
int LogLineOfKind(LogKind kind, const char* format, ...)
    __attribute__((format(VELLUMAP_STATUS_PRINTF_FORMAT, 2, 3)));

// A sink that keeps the lines until the user-interface thread takes them, so
// a writer never waits for that thread. Bounded: past its bound the oldest
// waiting lines are dropped and counted. The first line after a Take wakes
// the reader (once, until its next Take).
class LogQueue : public LogSink {
public:
    struct Entry {
        std::time_t moment;
        LogKind kind;
        std::string text;
    };

    LogQueue(size_t mostLines, std::function<void()> wake)
        : mostLines(mostLines), wake(std::move(wake)) {}

    void AddLogLine(std::time_t moment, LogKind kind, const char* text) override;
    // Moves the waiting lines out, oldest first; dropped gets the count of
    // those lost to the bound since the last Take.
    void Take(std::vector<Entry>* entries, size_t* dropped);

private:
    std::mutex lock;
    size_t mostLines;
    std::function<void()> wake;
    std::deque<Entry> waiting;
    size_t dropped = 0;
    bool wakePosted = false;
};
