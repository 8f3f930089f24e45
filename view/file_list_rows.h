#pragma once
// The rows of the largest-files list: which files it shows and in what
// order. No window here, so the order and the type filter are tested alone.

#include <string>
#include <vector>

#include "files/largest_files.h"

enum class FileColumn { Size, Name, Folder, Modified };

// Sorts by the column, names and folders without their case as Explorer
// does, then by the list's own order (largest first, equal sizes by path),
// so that equal keys keep one order whichever way.
void SortFileRows(std::vector<LargeFile>* rows, FileColumn column, bool ascending);

// The files whose type is the extension (lower-case, empty for none), in
// their order.
std::vector<LargeFile> FilesOfType(const std::vector<LargeFile>& files,
                                   const std::string& extension);

// The name after the path's last separator, and the folder before it.
std::string NamePart(const TextString& path);
std::string FolderPart(const TextString& path);
