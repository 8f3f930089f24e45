#pragma once
// The lines of a file, read in blocks. Every line is bounded, so that a file
// of random bytes without a line end costs no more than the bound.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

class LineReader {
public:
    enum class Status {
        Line,          // a whole line, its "\n" taken off
        End,           // the file ended after the last whole line
        Unterminated,  // the file ended inside a line
        TooLong,       // the line is longer than the bound
        ReadError,
    };

    LineReader(FILE* file, size_t longestLine);

    // The view stays valid until the next call.
    Status Next(std::string_view* line);
    // The number of the line Next last gave or stopped at, from 1.
    int64_t LineNumber() const { return number; }

private:
    FILE* file;
    size_t longest;
    std::string buffer;
    size_t start = 0;    // where the next line begins in buffer
    size_t scanned = 0;  // buffer up to here holds no line end after start
    bool ended = false;
    int64_t number = 0;
};
