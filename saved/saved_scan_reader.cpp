// Reading a saved scan in one pass; the format is in saved_scan.h and
// README.md. Every line is checked before it changes the tree, and the tree
// is given up whole on the first fault, so a caller never sees part of one.

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/path_ops.h"
#include "platform/file_open.h"
#include "saved/json_line.h"
#include "saved/line_reader.h"
#include "saved/path_bytes_encoding.h"
#include "saved/saved_scan.h"
#include "saved/saved_scan_fields.h"
#include "saved/saved_scan_file_lines.h"

namespace {

struct Header {
    std::string path;
    std::string time;
    uint64_t bytes = 0;
    uint64_t files = 0;
    uint64_t folders = 0;
};

struct FolderLine {
    uint64_t depth = 0;
    std::string name;
    uint64_t subfolders = 0;
    uint64_t files = 0;
    uint64_t bytes = 0;
};

// A folder whose subfolders' lines are still coming.
struct OpenFolder {
    FolderNode* node;
    int64_t line;
    uint64_t subfolders;  // as its line gives them
    uint64_t filled;      // of those, the ones read so far
    double nextPosition;  // where the next one starts
};

// The children a folder's line announces are made in one block before their
// lines come, as a scan makes them after listing the folder: a block grown
// while the subtrees below it are read would leave a hole in the heap when
// trimmed. A bound keeps false counts from claiming much memory; children
// past it are added as their lines come.
constexpr uint64_t kFoldersMadeAhead = 65536;

class ScanReader {
public:
    ScanReader(FolderNode* root, ScanTotals* totals, LoadFailure* failure)
        : root(root), totals(totals), failure(failure) {}

    bool Read(FILE* file) {
        LineReader lines(file, kLongestSavedLine);
        if (!NextLine(&lines)) return false;
        if (!ReadHeader()) return Fail(lines.LineNumber());
        for (;;) {
            if (!NextLine(&lines)) return ended && Finish(lines.LineNumber());
            const bool added = FoldersComplete() ? AddFileLine() : AddFolder(lines.LineNumber());
            if (!added) return Fail(lines.LineNumber());
        }
    }

    const std::string& Time() const { return header.time; }

private:
    // The next line parsed into fields; false at the end (ended) or at a
    // fault (failure filled in).
    bool NextLine(LineReader* lines) {
        std::string_view text;
        switch (lines->Next(&text)) {
            case LineReader::Status::Line:
                break;
            case LineReader::Status::End:
                ended = true;
                failure->line = lines->LineNumber();
                failure->reason = lines->LineNumber() == 1 ? "the file is empty" : "";
                return false;
            case LineReader::Status::Unterminated:
                return Fail(lines->LineNumber(), "the file ends inside this line (truncated)");
            case LineReader::Status::TooLong:
                return Fail(lines->LineNumber(),
                            "a line longer than " + std::to_string(kLongestSavedLine) + " bytes");
            case LineReader::Status::ReadError:
                failure->unreadable = true;
                failure->reason = std::string("cannot be read: ") + strerror(errno);
                return false;
        }
        if (fields.Parse(text, &reason)) return true;
        // The header's line says more: the file may be no saved scan at all.
        return Fail(lines->LineNumber(),
                    (lines->LineNumber() == 1 ? "not a saved scan: " : "") + reason);
    }

    bool ReadHeader() {
        std::string format;
        uint64_t version = 0;
        if (!ReadText(fields, "format", &format, &reason) || format != kSavedScanFormat) {
            reason = "not a saved scan: no \"format\" of \"" + std::string(kSavedScanFormat) + "\"";
            return false;
        }
        if (!ReadCount(fields, "version", UINT64_MAX, &version, &reason)) return false;
        if (version < 1 || version > static_cast<uint64_t>(kSavedScanVersion)) {
            reason = "version " + std::to_string(version) +
                     ", but this program reads versions 1 to " + std::to_string(kSavedScanVersion);
            return false;
        }
        withFiles = version >= 2;
        if (!ReadPathBytes(fields, "path", &header.path, &reason) ||
            !ReadText(fields, "time", &header.time, &reason) ||
            !ReadCount(fields, "bytes", kLargestSavedSize, &header.bytes, &reason) ||
            !ReadCount(fields, "files", INT32_MAX, &header.files, &reason) ||
            !ReadCount(fields, "folders", INT32_MAX, &header.folders, &reason) ||
            (withFiles && !fileLines.ReadCounts(fields, header.files, &reason))) {
            return false;
        }
        if (header.path.empty() || header.path.size() > kLongestSavedPath) {
            reason = "\"path\" is empty or longer than " + std::to_string(kLongestSavedPath);
            return false;
        }
        return true;
    }

    bool ReadFolderLine(FolderLine* line) {
        return ReadCount(fields, "depth", kDeepestSavedFolder, &line->depth, &reason) &&
               ReadPathBytes(fields, "name", &line->name, &reason) &&
               ReadCount(fields, "subfolders", INT32_MAX, &line->subfolders, &reason) &&
               ReadCount(fields, "files", INT32_MAX, &line->files, &reason) &&
               ReadCount(fields, "bytes", kLargestSavedSize, &line->bytes, &reason);
    }

    bool FoldersComplete() const { return withFiles && seenRoot && folders == header.folders; }

    // A line after the last folder: one of the largest files or of the types.
    bool AddFileLine() {
        if (!fileLines.Pending()) {
            reason = "a line past the folders, files and types that the header announces";
            return false;
        }
        return fileLines.ReadLine(fields, header.bytes, &reason);
    }

    bool AddFolder(int64_t lineNumber) {
        FolderLine line;
        if (!ReadFolderLine(&line)) return false;
        if (open.empty() && !seenRoot) return AddRoot(line, lineNumber);
        if (line.depth == 0) {
            reason = "a second folder at depth 0";
            return false;
        }
        if (line.depth > open.size()) {
            reason = "the depth jumps from " + std::to_string(open.size() - 1) + " to " +
                     std::to_string(line.depth);
            return false;
        }
        if (!IsSavedFolderName(line.name.c_str())) {
            reason = "\"name\" is empty or holds a separator";
            return false;
        }
        if (++folders > header.folders) {
            reason = "more folders than the header's " + std::to_string(header.folders);
            return false;
        }
        while (open.size() > line.depth) {
            if (!Close()) return false;
        }
        OpenFolder& parent = open.back();
        if (parent.filled == parent.subfolders) {
            reason = "one folder more than the subfolder count of " +
                     std::to_string(parent.subfolders) + " on line " + std::to_string(parent.line);
            return false;
        }
        JoinChildPath(&full, parent.node->path, line.name.c_str());
        if (full.Length() > kLongestSavedPath) {
            reason = "the folder's path is longer than " + std::to_string(kLongestSavedPath);
            return false;
        }
        FolderNode* child;
        if (parent.filled < static_cast<uint64_t>(parent.node->ChildCount())) {
            child = parent.node->ChildAt(static_cast<int32_t>(parent.filled));
            madeAhead -= 1;
        } else {
            child = parent.node->AddChild(folderTemplate);
        }
        parent.filled += 1;
        child->path.Assign(full.Text());
        return Open(child, line, lineNumber, parent.nextPosition);
    }

    bool AddRoot(const FolderLine& line, int64_t lineNumber) {
        if (line.depth != 0 || !line.name.empty()) {
            reason = "the first folder is not the root (depth 0, name \"\")";
            return false;
        }
        seenRoot = true;
        root->path.Assign(header.path.c_str());
        // A scan lays out from 0, the running total it starts with.
        return Open(root, line, lineNumber, 0.0);
    }

    bool Open(FolderNode* node, const FolderLine& line, int64_t lineNumber, double position) {
        // Counted in integers: a double sum would round past 2^53. The
        // header bounds each value, so the sums cannot wrap.
        if (line.bytes > header.bytes - bytes) {
            reason = "the folders hold more than the header's " + std::to_string(header.bytes) +
                     " bytes";
            return false;
        }
        bytes += line.bytes;
        node->fileCount = static_cast<int32_t>(line.files);
        node->filesSize = static_cast<double>(line.bytes);
        node->position = position;
        files += line.files;
        const uint64_t ahead = std::min(line.subfolders, kFoldersMadeAhead - madeAhead);
        for (uint64_t i = 0; i < ahead; ++i) node->AddChild(folderTemplate);
        node->TrimChildren();
        madeAhead += ahead;
        open.push_back({node, lineNumber, line.subfolders, 0, position});
        return true;
    }

    // Its subfolders are complete: they fix its size and where its next
    // sibling starts, as LayOutChildren would.
    bool Close() {
        const OpenFolder& folder = open.back();
        if (folder.filled != folder.subfolders) {
            reason = "line " + std::to_string(folder.line) + " has a subfolder count of " +
                     std::to_string(folder.subfolders) + ", but " + std::to_string(folder.filled) +
                     " subfolders follow it";
            return false;
        }
        FolderNode* node = folder.node;
        open.pop_back();
        node->TrimChildren();
        if (open.empty()) return true;
        OpenFolder& parent = open.back();
        parent.node->foldersSize += node->Size();
        parent.nextPosition += node->Size();
        return true;
    }

    bool Finish(int64_t endLine) {
        if (!seenRoot || folders < header.folders) {
            const uint64_t found = seenRoot ? folders : 0;
            return Fail(endLine, "the file ends after " + std::to_string(found) + " of " +
                                     std::to_string(header.folders) +
                                     " folders below the root (truncated)");
        }
        while (!open.empty()) {
            if (!Close()) return Fail(endLine);
        }
        if (files != header.files) {
            return Fail(1, "the folders hold " + std::to_string(files) +
                               " files, but the header says " + std::to_string(header.files));
        }
        if (bytes != header.bytes) {
            return Fail(1, "the folders hold other than the header's " +
                               std::to_string(header.bytes) + " bytes");
        }
        totals->files.Clear();
        totals->files.known = false;  // a version-1 file kept neither
        if (withFiles && !fileLines.Finish(files, bytes, &totals->files, &reason)) {
            return Fail(endLine);
        }
        totals->totalFiles = static_cast<int32_t>(files);
        totals->totalFolders = static_cast<int32_t>(folders);
        return true;
    }

    bool Fail(int64_t line) { return Fail(line, reason); }
    bool Fail(int64_t line, const std::string& why) {
        failure->line = line;
        failure->reason = why;
        return false;
    }

    FolderNode* root;
    ScanTotals* totals;
    LoadFailure* failure;
    JsonLine fields{{"format", "version", "path", "time", "bytes", "files", "folders", "depth",
                     "name", "subfolders", kFileLineKeys[0], kFileLineKeys[1], kFileLineKeys[2],
                     kFileLineKeys[3], kFileLineKeys[4], kFileLineKeys[5]}};
    SavedFileLines fileLines;
    bool withFiles = false;  // version 2: the largest files and the types follow the folders
    Header header;
    std::vector<OpenFolder> open;
    FilePath full;
    std::string reason;
    bool seenRoot = false;
    bool ended = false;
    uint64_t folders = 0;  // below the root
    uint64_t files = 0;
    uint64_t bytes = 0;      // of all folders' own files so far, at most the header's
    uint64_t madeAhead = 0;  // children made ahead whose lines have not come yet
};

}  // namespace

bool LoadScan(const char* file, FolderNode* root, ScanTotals* totals, LoadFailure* failure,
              std::string* savedTime) {
    *failure = LoadFailure();
    FILE* in = nullptr;
    switch (OpenRegularFile(file, &in)) {
        case ReadOpen::Opened:
            break;
        case ReadOpen::NotRegular:
            failure->notRegular = true;
            failure->reason = "not a regular file";
            return false;
        case ReadOpen::Failed:
            failure->unreadable = true;
            failure->reason = std::string("cannot be opened: ") + strerror(errno);
            return false;
    }
    ScanReader reader(root, totals, failure);
    const bool loaded = reader.Read(in);
    fclose(in);
    if (!loaded) {
        root->Release();
        return false;
    }
    if (savedTime) *savedTime = reader.Time();
    return true;
}
