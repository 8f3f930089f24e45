#include <string>

#include "saved/saved_scan.h"

namespace {

constexpr char kCutMark[] = "...";

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string LoadFailureText(const std::string& file, const LoadFailure& failure, size_t limit) {
    const bool withLine = !failure.unreadable && !failure.notRegular;
    const std::string rest =
        (withLine ? ":" + std::to_string(failure.line) : std::string()) + ": " + failure.reason;
    if (file.size() + rest.size() <= limit) return file + rest;
    const size_t mark = sizeof kCutMark - 1;
    // Not even the reason fits: its start is what shows.
    if (rest.size() + mark >= limit) return (file + rest).substr(0, limit);
    size_t start = file.size() - (limit - rest.size() - mark);
    // A character is kept whole or not at all.
    while (start < file.size() && IsContinuationByte(file[start])) ++start;
    return kCutMark + file.substr(start) + rest;
}
