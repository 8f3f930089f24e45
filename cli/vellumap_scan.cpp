// vellumap-scan: scans a folder as the program does and prints what it found;
// saves a scan, reads one back, and compares two.
//
//   vellumap-scan [--depth N | --top N | --top-files N | --types] [--bytes] [--stats]
//                 [--threads N] [--save FILE] ([--] PATH | --load FILE)
//   vellumap-scan --diff OLD NEW [--top N] [--bytes] [--stats] [--threads N]
//
// Each option at most once; --depth, --top, --top-files and --types choose
// one report, and the diff takes none but --top.
//
// First line: bytes=<root size> files=<files> folders=<folders>. Then one line
// per folder down to depth N (default 2), in walk order: depth, position,
// size and path, tab-separated; control characters in paths are escaped so
// that every folder is one line. --top N lists the N largest folders instead,
// --top-files N the N largest files, --types the files by type.
// --threads N lists folders on N threads (default: one per processor, at most
// eight; 1 lists on one). --save writes the scan to FILE; --load prints the
// report of the scan that made FILE, reading only FILE. --diff compares two
// scans, each a saved file or a folder scanned now (see README.md, "Saved
// scans and diff"). --stats adds the time and the heap a tree kept (and the
// listing threads of a scan) to the standard error stream, for the
// benchmarks. Errors give one line on the standard error stream and a
// non-zero status: 2 for the arguments and for a refused saved scan, 1 for a
// path and for a report that could not be written whole (a full disk, a
// closed pipe).

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/scan_options.h"
#include "cli/scan_output.h"
#include "cli/scan_report.h"
#include "cli/scan_sources.h"
#include "listing/parallel_enumerate.h"
#include "model/enumeration.h"
#include "saved/saved_scan.h"
#include "saved/scan_diff.h"

namespace {

int Fail(const SourceError& error) {
    fprintf(stderr, "vellumap-scan: %s\n", error.message.c_str());
    return error.status;
}

// A scan or a saved scan, saved again on request, then its report.
int Report(const ScanOptions& options) {
    const HeapMark before = MarkHeap();
    const double started = MonotonicSeconds();
    ScannedTree tree;
    SourceError error;
    const bool obtained = options.load ? LoadSavedScan(options.load, &tree, &error)
                                       : ScanFolder(options.path, options.threads, &tree, &error);
    if (!obtained) return Fail(error);
    std::string reason;
    if (options.save && !SaveScan(tree.root, tree.totals.files, options.save, &reason)) {
        return Fail({kPathError, Escaped(options.save) + ": " + reason});
    }
    if (options.stats) {
        const int threads = options.threads > 0 ? options.threads : DefaultScanThreads();
        ReportScanStats(tree.root, tree.totals, before, MonotonicSeconds() - started,
                        options.load ? 0 : threads);
    }

    PrintTotals(tree.root, tree.totals);
    if (options.top > 0) {
        PrintLargest(tree.root, options.top, options.bytes);
    } else if (options.topFiles > 0) {
        PrintLargestFiles(tree.totals.files, options.topFiles, options.bytes);
    } else if (options.types) {
        PrintTypes(tree.totals.files, tree.root.Size(), options.bytes);
    } else {
        PrintFolders(tree.root, options.depth);
    }
    return 0;
}

// Both sides are read whole before anything is printed. With --stats, each
// side reports the heap its tree kept, the second's taken after the diff.
int Diff(const ScanOptions& options) {
    ScannedTree before;
    ScannedTree after;
    SourceError error;
    const HeapMark start = MarkHeap();
    const double started = MonotonicSeconds();
    if (!ObtainScan(options.before, options.threads, &before, &error)) return Fail(error);
    if (options.stats) {
        ReportScanStats(before.root, before.totals, start, MonotonicSeconds() - started);
    }

    const HeapMark middle = MarkHeap();
    const double halfway = MonotonicSeconds();
    if (!ObtainScan(options.after, options.threads, &after, &error)) return Fail(error);
    const int count = options.top > 0 ? options.top : kDefaultDiffCount;
    const ScanDiff diff = DiffScans(before.root, after.root, static_cast<size_t>(count));
    if (options.stats) {
        ReportScanStats(after.root, after.totals, middle, MonotonicSeconds() - halfway);
    }

    PrintDiff(diff, options.bytes);
    // A saved scan of version 1 kept no types to compare.
    if (before.totals.files.known && after.totals.files.known) {
        PrintTypeChanges(DiffTypes(before.totals.files.types.Summary(),
                                   after.totals.files.types.Summary(), static_cast<size_t>(count)),
                         options.bytes);
    }
    return 0;
}

// A report cut short must not pass for a whole one: whatever failed while
// printing shows in the stream's error flag or in the last flush.
int Finish(int status) {
    const bool flushed = fflush(stdout) == 0;
    if (flushed && !ferror(stdout)) return status;
    const int error = errno;
    fprintf(stderr, "vellumap-scan: cannot write the report: %s\n",
            flushed || error == 0 ? "write error" : strerror(error));
    return kPathError;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGPIPE
    // A reader that goes away (| head) gives a write error to report, not a
    // silent end by the signal.
    signal(SIGPIPE, SIG_IGN);
#endif
    ScanOptions options;
    const std::string usageError = ParseScanOptions(argc, argv, &options);
    if (!usageError.empty()) {
        fprintf(stderr, "vellumap-scan: %s; usage: %s\n", usageError.c_str(), kScanUsage);
        return kUsageError;
    }
    return Finish(options.before ? Diff(options) : Report(options));
}
