/*
 * Builds the rows of the largest-files list. Each path is split at its last backslash or slash
 * into a name and a folder, rows are kept by the name's extension, and they are sorted by one
 * column. On a tie in that column the sort falls back to LargerFileFirst, so tied rows get one
 * order whichever way.
 */
#include "view/file_list_rows.h"

#include <algorithm>
#include <cstring>

#include "files/file_types.h"
#include "platform/name_order.h"

namespace {

// Scans from the end; "a\b/c" gives 3, and a path with no separator gives npos.
size_t LastSeparator(const TextString& path) {
    for (size_t i = path.Length(); i > 0; --i) {
        if (path.Text()[i - 1] == '\\' || path.Text()[i - 1] == '/') return i - 1;
    }
    return std::string::npos;
}

// Answers -1, 0 or 1. Size and Modified compare by value; Name and Folder compare the split parts
// without their case.
int CompareBy(FileColumn column, const LargeFile& a, const LargeFile& b) {
    switch (column) {
        case FileColumn::Size:
            return a.bytes < b.bytes ? -1 : a.bytes > b.bytes ? 1 : 0;
        case FileColumn::Name:
            return CompareNamesIgnoringCase(NamePart(a.path), NamePart(b.path));
        case FileColumn::Folder:
            return CompareNamesIgnoringCase(FolderPart(a.path), FolderPart(b.path));
        case FileColumn::Modified:
            return a.modified < b.modified ? -1 : a.modified > b.modified ? 1 : 0;
    }
    return 0;
}

}  // namespace

std::string NamePart(const TextString& path) {
    const size_t separator = LastSeparator(path);
    return separator == std::string::npos ? path.Text() : path.Text() + separator + 1;
}

std::string FolderPart(const TextString& path) {
    const size_t separator = LastSeparator(path);
    // No separator means an empty folder; "C:\x" gives "C:".
    return separator == std::string::npos ? std::string() : std::string(path.Text(), separator);
}

void SortFileRows(std::vector<LargeFile>* rows, FileColumn column, bool ascending) {
    std::sort(rows->begin(), rows->end(),
              [column, ascending](const LargeFile& a, const LargeFile& b) {
                  const int order = CompareBy(column, a, b);
                  // Descending flips only the column's order. LargerFileFirst stays unflipped, so
                  // tied rows keep the same order in both directions.
                  if (order != 0) return ascending ? order < 0 : order > 0;
                  return LargerFileFirst(a, b);
              });
}

std::vector<LargeFile> FilesOfType(const std::vector<LargeFile>& files,
                                   const std::string& extension) {
    std::vector<LargeFile> rows;
    for (const LargeFile& file : files) {
        if (ExtensionOf(NamePart(file.path).c_str()) == extension) rows.push_back(file);
    }
    return rows;
}
