#pragma once
// What vellumap-scan prints on the standard output stream.

#include <string>

#include "files/scan_files.h"
#include "model/folder_node.h"
#include "saved/scan_diff.h"
#include "saved/type_diff.h"

// The text with control characters written as \n, \t, \r or \xHH, so that
// every path is one line.
std::string Escaped(const char* text);

// bytes=<root size> files=<files> folders=<folders>
void PrintTotals(const FolderNode& root, const ScanTotals& totals);

// One line per folder down to maxDepth, in walk order: depth, position, size
// and path, tab-separated.
void PrintFolders(const FolderNode& root, int maxDepth);

// The count largest folders below the root: size and path, tab-separated.
// Sizes are the program's size text, or exact byte counts with exactBytes.
void PrintLargest(const FolderNode& root, int count, bool exactBytes);

// grew=<bytes> shrank=<bytes> new=<folders> gone=<folders>, then the listed
// folders: old size, new size, change and path, tab-separated, "-" for the
// side a folder is missing from.
void PrintDiff(const ScanDiff& diff, bool exactBytes);

// The count largest files of the scan: size and path, tab-separated.
void PrintLargestFiles(const ScanFiles& files, int count, bool exactBytes);

// The files by type, most bytes first: size, files, share of the tree's bytes
// and the type (".jpg", "(none)" for names without an extension, a last
// "(other)" for the types past the kept count), tab-separated.
void PrintTypes(const ScanFiles& files, double treeBytes, bool exactBytes);

// types=<count>, then the types whose bytes changed most as the diff's
// folders are listed: old bytes, new bytes, change and type.
void PrintTypeChanges(const std::vector<TypeChange>& changes, bool exactBytes);
