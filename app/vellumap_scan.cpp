// vellumap-scan: scans a folder as the program does and prints what it found.
//
//   vellumap-scan [--depth N] [--stats] PATH
//
// First line: bytes=<root size> files=<files> folders=<folders>. Then one line
// per folder down to depth N (default 2), in walk order: depth, position,
// size and path, tab-separated. --stats adds the scan's time and the heap it
// kept to the standard error stream, for the benchmarks.

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/scan_report.h"
#include "model/drives.h"
#include "model/folder_node.h"
#include "model/layout.h"

namespace {

struct Options {
    int depth = 2;
    bool stats = false;
    const char* path = nullptr;
};

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--depth") == 0 && i + 1 < argc) {
            char* end = nullptr;
            options->depth = static_cast<int>(strtol(argv[++i], &end, 10));
            if (*end != '\0' || options->depth < 0) return false;
        } else if (strcmp(argv[i], "--stats") == 0) {
            options->stats = true;
        } else if (options->path == nullptr && argv[i][0] != '\0') {
            options->path = argv[i];
        } else {
            return false;
        }
    }
    return options->path != nullptr;
}

void PrintFolders(const FolderNode& node, int depth, int maxDepth) {
    if (depth > maxDepth) return;
    printf("%d\t%.0f\t%.0f\t%s\n", depth, node.position, node.Size(), node.path.Text());
    for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) {
        PrintFolders(*child, depth + 1, maxDepth);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) {
        fprintf(stderr, "usage: vellumap-scan [--depth N] [--stats] PATH\n");
        return 2;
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
