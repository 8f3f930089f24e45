/*
 * Hands out lines from one buffer filled in 64 KiB blocks. Given lines are erased only before a
 * refill, so a returned view points into buffer and is invalidated by the next call.
 */
#include "saved/line_reader.h"

namespace {

constexpr size_t kBlockBytes = 65536;

}  // namespace

LineReader::LineReader(FILE* file, size_t longestLine) : file(file), longest(longestLine) {}

LineReader::Status LineReader::Next(std::string_view* line) {
    number += 1;
    for (;;) {
        const size_t end = buffer.find('\n', scanned);
        if (end != std::string::npos) {
            *line = std::string_view(buffer.data() + start, end - start);
            start = end + 1;
            scanned = start;
            // An overlong complete line is still consumed, so the following call resumes after it.
            return line->size() > longest ? Status::TooLong : Status::Line;
        }
        scanned = buffer.size();
        // Stops reading once the unfinished line passes the bound, keeping the buffer near the
        // bound plus one block.
        if (buffer.size() - start > longest) return Status::TooLong;
        if (ended) return start == buffer.size() ? Status::End : Status::Unterminated;

        // Drop the lines already given, then read on.
        buffer.erase(0, start);
        scanned -= start;
        start = 0;
        const size_t kept = buffer.size();
        buffer.resize(kept + kBlockBytes);
        const size_t read = fread(&buffer[kept], 1, kBlockBytes, file);
        buffer.resize(kept + read);
        if (read < kBlockBytes) {
            if (ferror(file)) return Status::ReadError;
            ended = true;
        }
    }
}
