// Writing a saved scan; the format is in saved_scan.h and README.md.

#include <cmath>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <vector>

#include "foundation/byte_figures.h"
#include "model/child_name.h"
#include "model/enumeration.h"
#include "saved/file_replacement.h"
#include "saved/path_bytes_encoding.h"
#include "saved/saved_scan.h"

namespace {

// Keys in the documented order, for a file that reads well.
using Json = nlohmann::ordered_json;

std::string UtcNow() {
    char text[32];
    const std::time_t now = std::time(nullptr);
    const std::tm* utc = std::gmtime(&now);
    if (utc == nullptr || std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", utc) == 0) {
        return "";
    }
    return text;
}

// Past 2^53 bytes a figure is no longer exact (foundation/byte_figures.h): the
// folders, the types and the largest files would no longer add up.
constexpr const char* kPastExactReason =
    "the tree holds more than 2^53 bytes (9007199254740992), past which its figures are not "
    "exact";

bool IsExactSize(double size) {
    return size >= 0.0 && size <= static_cast<double>(kLargestSavedSize) &&
           size == std::floor(size);
}

bool IsWholeSize(double size) { return size >= 0.0 && size == std::floor(size); }

// The folders' own bytes summed in integers, as a load sums them: a double
// sum rounds past 2^53 and would give a header the folders do not add up to.
// The sum stops just past 2^53; false when a figure is not a whole count.
bool SumFolderBytes(const FolderNode& node, uint64_t* sum) {
    if (node.Kind() == NodeKind::File) return true;
    if (!IsWholeSize(node.filesSize)) return false;
    const bool past = node.filesSize > static_cast<double>(kExactBytes);
    *sum = AddedBytes(*sum, past ? kExactBytes + 1 : static_cast<uint64_t>(node.filesSize));
    for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) {
        if (!SumFolderBytes(*child, sum)) return false;
    }
    return true;
}

// The lines after the folders, as the scan's files give them.
struct FileLines {
    std::vector<LargeFile> largest;
    TypeSummary types;
};

// False, and why, when the files and types are not what a load accepts: the
// types add up to the tree's files and bytes, each file fits the tree.
bool TakeFileLines(const ScanFiles& files, uint64_t treeFiles, uint64_t treeBytes, FileLines* lines,
                   std::string* reason) {
    if (!files.known) return true;
    lines->largest = files.largest.Sorted();
    lines->types = files.types.Summary();
    uint64_t typedFiles = static_cast<uint64_t>(lines->types.other.files);
    uint64_t typedBytes = lines->types.other.bytes;
    for (const TypeTotal& type : lines->types.kept) {
        typedFiles += static_cast<uint64_t>(type.files);
        typedBytes = AddedBytes(typedBytes, type.bytes);
    }
    // The tree's doubles round a sum just past 2^53 back to it; the types
    // count in integers and know.
    if (IsPastExactBytes(typedBytes) ||
        (!lines->largest.empty() && IsPastExactBytes(lines->largest.front().bytes))) {
        *reason = kPastExactReason;
        return false;
    }
    bool fits = typedFiles == treeFiles && typedBytes == treeBytes;
    for (const LargeFile& file : lines->largest) {
        fits = fits && file.bytes <= treeBytes && file.path.Length() <= kLongestSavedPath &&
               file.modified >= 0;
    }
    if (!fits) *reason = "the largest files or the types do not fit the tree's figures";
    return fits;
}

class ScanWriter {
public:
    explicit ScanWriter(FILE* out) : out(out) {}

    void WriteHeader(const FolderNode& root, uint64_t bytes, const FileLines& lines) {
        ScanTotals totals;
        RecountTotals(root, &totals);
        Json header;
        header["format"] = kSavedScanFormat;
        header["version"] = kSavedScanVersion;
        header["path"] = EncodePathBytes(root.path.Text());
        header["time"] = UtcNow();
        header["bytes"] = bytes;
        header["files"] = totals.totalFiles;
        header["folders"] = totals.totalFolders;
        header["largest"] = lines.largest.size();
        header["types"] = lines.types.kept.size() + (lines.types.otherTypes > 0 ? 1 : 0);
        WriteLine(header);
    }

    void WriteFileLines(const FileLines& lines) {
        for (const LargeFile& file : lines.largest) {
            Json line;
            line["file"] = EncodePathBytes(file.path.Text());
            line["bytes"] = file.bytes;
            line["modified"] = file.modified;
            WriteLine(line);
        }
        for (const TypeTotal& type : lines.types.kept) {
            Json line;
            line["type"] = EncodePathBytes(type.extension.c_str());
            line["files"] = type.files;
            line["bytes"] = type.bytes;
            WriteLine(line);
        }
        if (lines.types.otherTypes > 0) {
            Json line;
            line["others"] = lines.types.otherTypes;
            line["files"] = lines.types.other.files;
            line["bytes"] = lines.types.other.bytes;
            WriteLine(line);
        }
    }

    // False, and why, when the subtree holds what a load would refuse.
    bool WriteSubtree(const FolderNode& node, const char* name, int32_t depth,
                      std::string* reason) {
        if (depth > kDeepestSavedFolder || node.path.Length() > kLongestSavedPath) {
            *reason = "a folder lies deeper or its path is longer than a saved scan holds";
            return false;
        }
        if (!IsExactSize(node.filesSize) || !IsExactSize(node.Size()) || node.fileCount < 0) {
            *reason = "a folder's figures are not whole counts a saved scan holds";
            return false;
        }
        int32_t subfolders = 0;
        for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) {
            subfolders += child->Kind() == NodeKind::File ? 0 : 1;
        }
        Json line;
        line["depth"] = depth;
        line["name"] = EncodePathBytes(name);
        line["subfolders"] = subfolders;
        line["files"] = node.fileCount;
        line["bytes"] = static_cast<uint64_t>(node.filesSize);
        WriteLine(line);
        for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) {
            if (child->Kind() == NodeKind::File) continue;
            const char* childName = NameInParent(node, *child);
            if (!IsSavedFolderName(childName)) {
                *reason = "a folder's name cannot be told apart from its parent's path";
                return false;
            }
            if (!WriteSubtree(*child, childName, depth + 1, reason)) return false;
        }
        return true;
    }

private:
    void WriteLine(const Json& line) {
        const std::string text = line.dump();
        fwrite(text.data(), 1, text.size(), out);
        fputc('\n', out);
    }

    FILE* out;
};

}  // namespace

bool IsSavedFolderName(const char* name) {
    return name[0] != '\0' && strpbrk(name, "\\/") == nullptr;
}

bool SaveScan(const FolderNode& root, const char* file, std::string* reason) {
    ScanFiles none;
    none.known = false;
    return SaveScan(root, none, file, reason);
}

bool SaveScan(const FolderNode& root, const ScanFiles& files, const char* file,
              std::string* reason) {
    if (root.path.Length() == 0) {
        *reason = "the tree has no root path";
        return false;
    }
    uint64_t bytes = 0;
    if (!IsWholeSize(root.Size()) || !SumFolderBytes(root, &bytes)) {
        *reason = "the tree's size is not a whole count a saved scan holds";
        return false;
    }
    if (root.Size() > static_cast<double>(kExactBytes) || IsPastExactBytes(bytes)) {
        *reason = kPastExactReason;
        return false;
    }
    ScanTotals totals;
    RecountTotals(root, &totals);
    FileLines lines;
    if (!TakeFileLines(files, static_cast<uint64_t>(totals.totalFiles), bytes, &lines, reason)) {
        return false;
    }
    FileReplacement replacement(file);
    FILE* out = replacement.Open(reason);
    if (out == nullptr) return false;
    ScanWriter writer(out);
    writer.WriteHeader(root, bytes, lines);
    if (!writer.WriteSubtree(root, "", 0, reason)) return false;
    writer.WriteFileLines(lines);
    return replacement.Commit(reason);
}
