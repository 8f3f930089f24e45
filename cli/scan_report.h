#pragma once
// Figures that vellumap-scan reports for the benchmarks: time and the heap
// that a scanned tree keeps.

#include <cstdint>

#include "model/folder_node.h"

struct HeapMark {
    uint64_t bytesInUse;  // heap bytes in use, the allocator's own overhead included
};

HeapMark MarkHeap();
// False in builds whose allocator the heap figures cannot see (sanitizers).
bool HeapIsMeasured();
double MonotonicSeconds();

// Writes seconds, folders, heap kept, path bytes and bytes per folder (heap
// kept minus path characters, over the folders) to the standard error stream;
// "heap=unmeasured" instead of the heap figures where they cannot be had;
// then the listing threads of a scan (none for a tree read back, threads 0).
void ReportScanStats(const FolderNode& root, const ScanTotals& totals, HeapMark before,
                     double seconds, int threads = 0);
