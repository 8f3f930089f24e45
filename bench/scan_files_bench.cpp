// What keeping the largest files and the types costs a scan: the program's
// own scan of one tree, with them and without, in turns, so that both meet
// the same cache. Prints the best time of each and the files kept.
//
//   scan-files-bench DIR [ROUNDS]

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "model/folder_node.h"
#include "platform/folder_search.h"

namespace {

double ScanSeconds(const char* path, bool keepFiles, size_t* kept) {
    FolderNode root;
    ScanTotals totals;
    totals.keepFiles = keepFiles;
    root.path.Assign(path);
    StartNewDescent();
    const auto start = std::chrono::steady_clock::now();
    double runningTotal = 0.0;
    root.Enumerate(&runningTotal, &totals);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *kept = totals.files.largest.Count() + totals.files.types.TypeCount();
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: scan-files-bench DIR [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc > 2 ? atoi(argv[2]) : 3;
    double kept = 1e30;
    double without = 1e30;
    size_t keptCount = 0;
    size_t none = 0;
    for (int i = 0; i < rounds; ++i) {
        // Alternating which goes first leaves neither the colder cache.
        const bool keepFirst = i % 2 == 0;
        for (const bool keep : {keepFirst, !keepFirst}) {
            const double s = ScanSeconds(argv[1], keep, keep ? &keptCount : &none);
            double& best = keep ? kept : without;
            if (s < best) best = s;
        }
    }
    if (none != 0 || keptCount == 0) {
        fprintf(stderr, "scan-files-bench: kept %zu with and %zu without\n", keptCount, none);
        return 1;
    }
    printf("kept_s=%.3f without_s=%.3f kept_entries=%zu\n", kept, without, keptCount);
    return 0;
}
