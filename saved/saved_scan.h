#pragma once
// Saved scans: a scanned tree written to a file and read back without the
// disk. The file is UTF-8 JSON lines in one streaming pass: a header (format,
// version, the scanned path, the time, the totals), then one line per folder
// in walk order with its depth, its name below its parent, its number of
// subfolders, and its own files' count and bytes; then (version 2) the
// scan's largest files and its files by type. README.md, "Saved scans and
// diff", documents the format.

#include <cstdint>
#include <string>

#include "files/scan_files.h"
#include "foundation/byte_figures.h"
#include "model/folder_node.h"

constexpr const char* kSavedScanFormat = "vellumap-scan";
// Version 2 adds the largest files and the files by type; version 1 is still read.
constexpr int kSavedScanVersion = 2;

// Sizes a double holds exactly: every saved figure stays exact.
constexpr uint64_t kLargestSavedSize = kExactBytes;
// Deeper than any scan goes (each level adds two characters or more to a
// listed path, which stays within FolderListing::kPatternBytes); the bound
// keeps the recursive walks over a loaded tree within the stack.
constexpr int32_t kDeepestSavedFolder = 1024;
// The longest path the Windows API knows.
constexpr uint32_t kLongestSavedPath = 32767;
// Far past any line a scan writes (a name is at most 255 bytes, six times
// that when every byte is escaped), so a file of random bytes is refused
// without reading it whole.
constexpr size_t kLongestSavedLine = 65536;

// A name that a folder line may hold: not empty and without a separator, so
// that joined to its parent's path it names one folder below it.
bool IsSavedFolderName(const char* name);

// Writes the tree's folders (file nodes are left out) to a temporary file
// beside file and renames it to file once it is complete, replacing what was
// there; on failure file is left as it was and reason says why (one line).
// The header's totals are counted from the tree.
// The files' lines hold the scan's largest files and its files by type,
// unless they are not known (then neither is written, as the form without
// files does).
bool SaveScan(const FolderNode& root, const ScanFiles& files, const char* file,
              std::string* reason);
bool SaveScan(const FolderNode& root, const char* file, std::string* reason);

struct LoadFailure {
    bool unreadable = false;  // the file could not be opened or read
    bool notRegular = false;  // a folder, a device or a pipe, refused unread
    int64_t line = 0;    // the line at fault, 1 for the header; 0 when unreadable or not regular
    std::string reason;  // one line, holding nothing of the file's own text
};

// Reads a saved scan into root, which must be blank, and the totals, all of
// it before returning: on failure root is left blank and failure says why.
// Only a regular file is read; the open never waits on a pipe or device.
// savedTime, when given, receives the header's time as the file gives it.
bool LoadScan(const char* file, FolderNode* root, ScanTotals* totals, LoadFailure* failure,
              std::string* savedTime = nullptr);

// What a refusal says: "FILE:LINE: reason", or "FILE: reason" when no line
// is at fault. The file's text is taken as given (a caller escapes it as its
// output needs); one that would make the whole longer than limit bytes keeps
// its end behind "...", so the line and the reason still show.
std::string LoadFailureText(const std::string& file, const LoadFailure& failure,
                            size_t limit = SIZE_MAX);
