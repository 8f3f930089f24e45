// vellumap-scan: scans a folder as the program does and prints what it found.
//
//   vellumap-scan [--depth N] [--stats] [--] PATH
//
// First line: bytes=<root size> files=<files> folders=<folders>. Then one line
// per folder down to depth N (default 2), in walk order: depth, position,
// size and path, tab-separated; control characters in paths are escaped so
// that every folder is one line. --stats adds the scan's time and the heap it
// kept to the standard error stream, for the benchmarks. Errors give one line
// on the standard error stream and a non-zero status: 2 for the arguments, 1
// for the path.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/scan_report.h"
#include "foundation/folder_listing.h"
#include "model/drives.h"
#include "model/folder_node.h"
#include "model/layout.h"
#include "platform/file_status.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kPathError = 1;

struct Options {
    int depth = 2;
    bool stats = false;
    const char* path = nullptr;
};

// Empty when the arguments are sound, else what is wrong with them.
std::string ParseOptions(int argc, char** argv, Options* options) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!optionsEnded && strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && strcmp(argument, "--depth") == 0) {
            if (i + 1 >= argc) return "--depth needs a value";
            const char* value = argv[++i];
            char* end = nullptr;
            const long depth = strtol(value, &end, 10);
            if (value[0] == '\0' || *end != '\0' || depth < 0 || depth > 100000) {
                return std::string("--depth: '") + value + "' is not a depth";
            }
            options->depth = static_cast<int>(depth);
        } else if (!optionsEnded && strcmp(argument, "--stats") == 0) {
            options->stats = true;
        } else if (!optionsEnded && argument[0] == '-' && argument[1] != '\0') {
            return std::string("unknown option ") + argument + " (a path may follow --)";
        } else if (options->path != nullptr) {
            return "one path only";
        } else {
            options->path = argument;
        }
    }
    return options->path == nullptr ? "no path given" : "";
}

// Empty when the path is a folder that can be listed, else why not.
std::string CheckRoot(const char* path) {
    if (path[0] == '\0') return "an empty path";
    struct _stat64 info;
    if (_stat64(path, &info) != 0) return "no such file or folder";
#ifdef _WIN32
    const bool folder = (info.st_mode & _S_IFMT) == _S_IFDIR;
#else
    const bool folder = (info.st_mode & kStatTypeMask) == kStatDirectory;
#endif
    if (!folder) return "not a folder";
    FolderListing listing{TextString(path)};
    if (!listing.Next()) return "cannot be read";
    return "";
}

// The text with control characters written as \n, \t, \r or \xHH.
std::string Escaped(const char* text) {
    std::string out;
    for (const char* c = text; *c != '\0'; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            char hex[5];
            snprintf(hex, sizeof hex, "\\x%02X", byte);
            out += hex;
        } else {
            out += *c;
        }
    }
    return out;
}

void PrintFolders(const FolderNode& node, int depth, int maxDepth) {
    if (depth > maxDepth) return;
    printf("%d\t%.0f\t%.0f\t%s\n", depth, node.position, node.Size(),
           Escaped(node.path.Text()).c_str());
    for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) {
        PrintFolders(*child, depth + 1, maxDepth);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const std::string usageError = ParseOptions(argc, argv, &options);
    if (!usageError.empty()) {
        fprintf(stderr, "vellumap-scan: %s; usage: vellumap-scan [--depth N] [--stats] [--] PATH\n",
                usageError.c_str());
        return kUsageError;
    }
    const std::string pathError = CheckRoot(options.path);
    if (!pathError.empty()) {
        fprintf(stderr, "vellumap-scan: %s: %s\n", Escaped(options.path).c_str(),
                pathError.c_str());
        return kPathError;
    }
    const HeapMark before = MarkHeap();
    const double started = MonotonicSeconds();

    FolderNode root;
    root.path.Assign(options.path);
    ScanTotals totals;
    totals.referenceSize = UsedSpace(root.path);
    double runningTotal = 0.0;
    root.Enumerate(&runningTotal, &totals);
    root.Walk(SortChildren, nullptr, 0, nullptr, nullptr, false);

    const double seconds = MonotonicSeconds() - started;
    if (options.stats) ReportScanStats(root, totals, before, seconds);
    printf("bytes=%.0f files=%" PRId32 " folders=%" PRId32 "\n", root.Size(), totals.totalFiles,
           totals.totalFolders);
    PrintFolders(root, 0, options.depth);
    return 0;
}
