#pragma once
// The log of this run, as the log window shows it and a file receives it: the
// newest lines up to a bound, the oldest dropped, and then a first line that
// says how many went. Lines of skipped links are kept but shown only when
// asked for.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <string>

#include "foundation/log_output.h"

class RunLog {
public:
    static constexpr size_t kMostLines = 100000;

    explicit RunLog(size_t mostLines = kMostLines) : mostLines(mostLines) {}

    void Add(std::string line, LogKind kind = LogKind::Plain);
    // Lines lost before they reached the log (a full queue), counted as dropped.
    void CountDropped(uint64_t lines) { dropped += lines; }
    void Clear();

    // Whether the lines of skipped links are among the shown lines.
    void ShowSkippedLinks(bool show) { showsSkippedLinks = show; }
    bool ShowsSkippedLinks() const { return showsSkippedLinks; }

    // Lines as shown: the drop notice first once any line was dropped.
    size_t LineCount() const { return ShownCount() + (dropped > 0 ? 1 : 0); }
    std::string LineAt(size_t index) const;
    uint64_t Dropped() const { return dropped; }
    // Nothing to clear: no line, shown or not, and no drop notice.
    bool Empty() const { return lines.empty() && dropped == 0; }

    // Every shown line ended by "\r\n", each passed through toUtf8 (the
    // lines are in the program's code page, the file is UTF-8).
    std::string Text(std::string (*toUtf8)(const std::string&)) const;

private:
    struct Line {
        LogKind kind;
        std::string text;
    };

    size_t ShownCount() const { return showsSkippedLinks ? lines.size() : plainLines.size(); }
    const std::string& ShownLine(size_t index) const;

    size_t mostLines;
    std::deque<Line> lines;
    // The plain lines' places, counted from the first line ever added, so
    // that dropping the oldest line moves none of them.
    std::deque<uint64_t> plainLines;
    uint64_t firstPlace = 0;  // of lines.front()
    uint64_t dropped = 0;
    bool showsSkippedLinks = false;
};

// "hh:mm:ss  text" at the local time of the moment given.
std::string StampedLine(std::time_t moment, const std::string& text);
