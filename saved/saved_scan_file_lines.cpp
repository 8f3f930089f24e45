/*
 * Checks and collects the lines after the folders of a version 2 saved scan. ReadCounts runs first
 * on the header to learn how many file and type lines to expect. ReadLine then takes each line,
 * routing it by how many largest-file lines remain and by whether it holds "others". Finish runs
 * once at the end to check the counts and totals before moving the collected ScanFiles out.
 */
#include "saved/saved_scan_file_lines.h"

#include <cstring>

#include "saved/saved_scan.h"
#include "saved/saved_scan_fields.h"

// ScanReader includes these in its JsonLine key list, so they survive parsing.
const char* const kFileLineKeys[6] = {"largest", "types", "file", "modified", "type", "others"};

namespace {

// More bytes come first, and ties go by extension ascending. Equal bytes and name compare false,
// so a repeated type is refused.
bool IsHeavierType(const TypeTotal& a, const TypeTotal& b) {
    if (a.bytes != b.bytes) return a.bytes > b.bytes;
    return a.extension < b.extension;
}

}  // namespace

bool SavedFileLines::ReadCounts(const JsonLine& header, uint64_t treeFiles, std::string* reason) {
    if (!ReadCount(header, "largest", LargestFiles::kKept, &fileLines, reason) ||
        !ReadCount(header, "types", FileTypes::kKeptTypes + 1, &typeLines, reason)) {
        return false;
    }
    // Every listed file or type holds at least one file, so neither count can exceed the header's
    // file total.
    if (fileLines > treeFiles || typeLines > treeFiles) {
        *reason =
            "more largest files or types than the header's " + std::to_string(treeFiles) + " files";
        return false;
    }
    // A scan that kept its files kept their types too.
    if (fileLines > 0 && typeLines == 0) {
        *reason = "largest files without types";
        return false;
    }
    return true;
}

bool SavedFileLines::ReadLine(const JsonLine& line, uint64_t treeBytes, std::string* reason) {
    // A line counts as a largest-file line purely by position, while any announced ones remain.
    if (filesRead < fileLines) return ReadFileLine(line, treeBytes, reason);
    if (line["others"].kind != JsonLine::Kind::Missing) {
        return ReadOthersLine(line, treeBytes, reason);
    }
    return ReadTypeLine(line, treeBytes, reason);
}

bool SavedFileLines::ReadFileLine(const JsonLine& line, uint64_t treeBytes, std::string* reason) {
    std::string path;
    uint64_t bytes = 0;
    uint64_t modified = 0;
    if (!ReadPathBytes(line, "file", &path, reason) ||
        !ReadCount(line, "bytes", treeBytes, &bytes, reason) ||
        !ReadCount(line, "modified", INT64_MAX, &modified, reason)) {
        return false;
    }
    // The length is measured after decoding, so an escaped byte counts once.
    if (path.empty() || path.size() > kLongestSavedPath) {
        *reason = "\"file\" is empty or longer than " + std::to_string(kLongestSavedPath);
        return false;
    }
    LargeFile file;
    file.bytes = bytes;
    file.modified = static_cast<int64_t>(modified);
    file.path.Assign(path.c_str());
    // Comparing each file with the one before it keeps the whole list in order.
    if (filesRead > 0 && !LargerFileFirst(lastFile, file)) {
        *reason = "the file is not after the one before it (largest first, then by path)";
        return false;
    }
    filesRead += 1;
    read.largest.Add(file);
    lastFile = std::move(file);
    return true;
}

bool SavedFileLines::ReadTypeLine(const JsonLine& line, uint64_t treeBytes, std::string* reason) {
    TypeTotal type;
    uint64_t files = 0;
    if (!ReadPathBytes(line, "type", &type.extension, reason) ||
        !ReadCount(line, "files", INT32_MAX, &files, reason) ||
        !ReadCount(line, "bytes", treeBytes, &type.bytes, reason)) {
        return false;
    }
    if (!IsTypeKey(type.extension) || files == 0) {
        *reason = "\"type\" is no lower-case extension, or it has no files";
        return false;
    }
    // Once kKeptTypes ordinary types are read, only the "others" line may follow.
    if (typesRead >= FileTypes::kKeptTypes) {
        *reason = "more than " + std::to_string(FileTypes::kKeptTypes) + " types";
        return false;
    }
    type.files = static_cast<int64_t>(files);
    if (typesRead > 0 && !IsHeavierType(lastType, type)) {
        *reason = "the type is not after the one before it (most bytes first, then by name)";
        return false;
    }
    typesRead += 1;
    typedFiles += files;
    typedBytes += type.bytes;
    read.types.AddTotal(type.extension.data(), type.extension.size(), type.files, type.bytes);
    lastType = std::move(type);
    return true;
}

bool SavedFileLines::ReadOthersLine(const JsonLine& line, uint64_t treeBytes, std::string* reason) {
    uint64_t others = 0;
    uint64_t files = 0;
    uint64_t bytes = 0;
    if (!ReadCount(line, "others", INT32_MAX, &others, reason) ||
        !ReadCount(line, "files", INT32_MAX, &files, reason) ||
        !ReadCount(line, "bytes", treeBytes, &bytes, reason)) {
        return false;
    }
    // With K kept types, "others" is valid only as line K+1 of K+1 type lines. It sums at least
    // one folded type, and each type holds a file, so files must be at least others.
    if (typesRead != FileTypes::kKeptTypes || typesRead + 1 != typeLines || others == 0 ||
        files < others) {
        *reason = "\"others\" comes only last, after " + std::to_string(FileTypes::kKeptTypes) +
                  " types, and sums types of a file or more";
        return false;
    }
    typesRead += 1;
    typedFiles += files;
    typedBytes += bytes;
    read.types.AddOthers(static_cast<int64_t>(others), static_cast<int64_t>(files), bytes);
    return true;
}

bool SavedFileLines::Finish(uint64_t treeFiles, uint64_t treeBytes, ScanFiles* files,
                            std::string* reason) {
    // For example, 3 files and 2 types announced but 4 lines read gives "after 4 of 5".
    if (Pending()) {
        *reason = "the file ends after " + std::to_string(filesRead + typesRead) + " of " +
                  std::to_string(fileLines + typeLines) + " file and type lines (truncated)";
        return false;
    }
    // The totals are checked only when types were announced.
    if (typeLines > 0 && (typedFiles != treeFiles || typedBytes != treeBytes)) {
        *reason = "the types hold " + std::to_string(typedFiles) + " files of " +
                  std::to_string(typedBytes) + " bytes, but the folders " +
                  std::to_string(treeFiles) + " of " + std::to_string(treeBytes);
        return false;
    }
    // Without types the scan that saved the tree kept none of this.
    read.known = typeLines > 0 || treeFiles == 0;
    *files = std::move(read);
    return true;
}
