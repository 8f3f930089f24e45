/*
 * Keeps the run's log as a bounded deque of lines tagged by kind, with a second deque holding the
 * absolute places of the plain lines so the shown view can skip the other lines without copying
 * them. Add trims from the front and counts each loss, LineAt puts a drop notice ahead of the
 * shown lines, and Text joins what LineAt yields.
 */
#include "foundation/run_log.h"

#include <cstdio>

#include "foundation/number_format.h"

void RunLog::Add(std::string line, LogKind kind) {
    // The place is taken before the push: with firstPlace 5 and four lines held, the new line gets
    // place 9.
    if (kind == LogKind::Plain) plainLines.push_back(firstPlace + lines.size());
    lines.push_back(Line{kind, std::move(line)});
    while (lines.size() > mostLines) {
        if (lines.front().kind == LogKind::Plain) plainLines.pop_front();
        lines.pop_front();
        ++firstPlace;
        ++dropped;
    }
}

void RunLog::Clear() {
    // Places keep growing across a clear, so a later place minus firstPlace still indexes lines.
    firstPlace += lines.size();
    lines.clear();
    plainLines.clear();
    dropped = 0;
}

const std::string& RunLog::ShownLine(size_t index) const {
    if (showsSkippedLinks) return lines[index].text;
    // With firstPlace 5 and plainLines {6, 9}, index 1 gives place 9 and so lines[4].
    return lines[static_cast<size_t>(plainLines[index] - firstPlace)].text;
}

std::string RunLog::LineAt(size_t index) const {
    if (dropped > 0) {
        if (index == 0) {
            char notice[160];
            // Grouped like every count the program shows; a count past 32 bits
            // is written plainly rather than wrapped.
            const std::string count = dropped <= INT32_MAX
                                          ? GroupThousands(static_cast<int32_t>(dropped))
                                          : std::to_string(dropped);
            std::snprintf(notice, sizeof notice,
                          "(%s earlier lines dropped: the log keeps the last %s)", count.c_str(),
                          GroupThousands(static_cast<int32_t>(mostLines)));
            return notice;
        }
        // Past the notice, index 1 is the first shown line.
        --index;
    }
    return index < ShownCount() ? ShownLine(index) : std::string();
}

std::string RunLog::Text(std::string (*toUtf8)(const std::string&)) const {
    std::string text;
    for (size_t i = 0; i < LineCount(); ++i) {
        text += toUtf8(LineAt(i));
        text += "\r\n";
    }
    return text;
}

std::string StampedLine(std::time_t moment, const std::string& text) {
    std::tm local = {};
#ifdef _WIN32
    const bool known = localtime_s(&local, &moment) == 0;
#else
    const bool known = localtime_r(&moment, &local) != nullptr;
#endif
    char stamp[16] = "--:--:--";
    if (known) std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
    return std::string(stamp) + "  " + text;
}
