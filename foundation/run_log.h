#pragma once
// The log of this run, as the log window shows it and a file receives it: the
// newest lines up to a bound, the oldest dropped, and then a first line that
// says how many went.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <string>

class RunLog {
public:
    static constexpr size_t kMostLines = 100000;

    explicit RunLog(size_t mostLines = kMostLines) : mostLines(mostLines) {}

    void Add(std::string line);
    // Lines lost before they reached the log (a full queue), counted as dropped.
    void CountDropped(uint64_t lines) { dropped += lines; }
    void Clear();

    // Lines as shown: the drop notice first once any line was dropped.
    size_t LineCount() const { return lines.size() + (dropped > 0 ? 1 : 0); }
    std::string LineAt(size_t index) const;
    uint64_t Dropped() const { return dropped; }

    // Every shown line ended by "\r\n", each passed through toUtf8 (the
    // lines are in the program's code page, the file is UTF-8).
    std::string Text(std::string (*toUtf8)(const std::string&)) const;

private:
    size_t mostLines;
    std::deque<std::string> lines;
    uint64_t dropped = 0;
};

// "hh:mm:ss  text" at the local time of the moment given.
std::string StampedLine(std::time_t moment, const std::string& text);
