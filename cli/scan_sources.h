#pragma once
// Where vellumap-scan's trees come from: a scan of a folder now, or a saved
// scan read back without the disk.

#include <string>

#include "model/folder_node.h"

struct ScannedTree {
    FolderNode root;
    ScanTotals totals;
};

// Exit statuses: 2 for the arguments and for a saved scan that is refused,
// 1 for a path that cannot be scanned, read or written.
constexpr int kUsageError = 2;
constexpr int kRefusedFileError = 2;
constexpr int kPathError = 1;

struct SourceError {
    int status = 0;
    std::string message;  // one line, paths escaped
};

// Scans a folder as the program does: enumerate with that many listing
// threads (0: the program's default), then sort and lay out.
bool ScanFolder(const char* path, int threads, ScannedTree* tree, SourceError* error);

// Reads a saved scan whole; a refused file is named with the line at fault.
bool LoadSavedScan(const char* file, ScannedTree* tree, SourceError* error);

// For --diff: a folder is scanned now, anything else read as a saved scan.
bool ObtainScan(const char* path, int threads, ScannedTree* tree, SourceError* error);
