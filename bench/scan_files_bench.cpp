// What keeping the largest files and the types costs a scan: the program's
// own scan of one tree, with them and without, in turns, so that both meet
// the same cache. Prints the best time of each, and the best processor time
// of the program itself (Wine's server aside), and the files kept.
//
//   scan-files-bench DIR [ROUNDS]

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "model/folder_node.h"
#include "platform/folder_search.h"
#include "scan/scan_pipeline.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#endif

namespace {

// User and kernel time of this process, in seconds.
double ProcessorSeconds() {
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0.0;
    const auto seconds = [](const FILETIME& t) {
        return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime) /
               1e7;
    };
    return seconds(kernel) + seconds(user);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
#endif
}

struct Timing {
    double seconds;
    double processor;
};

Timing TimeScan(const char* path, bool keepFiles, size_t* kept) {
    FolderNode root;
    ScanTotals totals;
    totals.keepFiles = keepFiles;
    root.path.Assign(path);
    StartNewDescent();
    const double processor = ProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    // The source alone: the sort after it is not what this measures.
    FolderListingSource(1).Fill(&root, &totals);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *kept = totals.files.largest.Count() + totals.files.types.TypeCount();
    return {seconds, ProcessorSeconds() - processor};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: scan-files-bench DIR [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 2 ? atoi(argv[2]) : 3;
    Timing kept{1e30, 1e30};
    Timing without{1e30, 1e30};
    size_t keptCount = 0;
    size_t none = 0;
    for (int i = 0; i < rounds; ++i) {
        // Alternating which goes first leaves neither the colder cache.
        const bool keepFirst = i % 2 == 0;
        for (const bool keep : {keepFirst, !keepFirst}) {
            const Timing t = TimeScan(argv[1], keep, keep ? &keptCount : &none);
            Timing& best = keep ? kept : without;
            best.seconds = std::min(best.seconds, t.seconds);
            best.processor = std::min(best.processor, t.processor);
        }
    }
    if (none != 0 || keptCount == 0) {
        fprintf(stderr, "scan-files-bench: kept %zu with and %zu without\n", keptCount, none);
        return 1;
    }
    printf("kept_s=%.3f without_s=%.3f kept_cpu_s=%.3f without_cpu_s=%.3f kept_entries=%zu\n",
           kept.seconds, without.seconds, kept.processor, without.processor, keptCount);
    return 0;
}
