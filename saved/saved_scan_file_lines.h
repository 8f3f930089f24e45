#pragma once
// The lines of a saved scan (version 2) that follow its folders: the scan's
// largest files, largest first, then its files by type, most bytes first,
// with a last line for the types past the kept count. The header says how
// many of each come.

#include <cstdint>
#include <string>

#include "files/scan_files.h"
#include "saved/json_line.h"

// The keys these lines and their header counts use.
extern const char* const kFileLineKeys[6];

class SavedFileLines {
public:
    // The counts in the header.
    bool ReadCounts(const JsonLine& header, uint64_t treeFiles, std::string* reason);
    // Whether lines are still to come.
    bool Pending() const { return filesRead < fileLines || typesRead < typeLines; }
    // The next line after the folders; bytes bounds every figure.
    bool ReadLine(const JsonLine& line, uint64_t treeBytes, std::string* reason);
    // At the end of the file: every announced line came and the types add up
    // to the tree's files and bytes. Moves what was read into files.
    bool Finish(uint64_t treeFiles, uint64_t treeBytes, ScanFiles* files, std::string* reason);

private:
    bool ReadFileLine(const JsonLine& line, uint64_t treeBytes, std::string* reason);
    bool ReadTypeLine(const JsonLine& line, uint64_t treeBytes, std::string* reason);
    bool ReadOthersLine(const JsonLine& line, uint64_t treeBytes, std::string* reason);

    uint64_t fileLines = 0;
    uint64_t typeLines = 0;
    uint64_t filesRead = 0;
    uint64_t typesRead = 0;
    LargeFile lastFile;
    TypeTotal lastType;
    ScanFiles read;
    uint64_t typedFiles = 0;
    uint64_t typedBytes = 0;
};
