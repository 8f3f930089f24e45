/*
 * Gathers the figures behind --stats and prints them as one line on standard error. The caller
 * takes MarkHeap and MonotonicSeconds before scanning and passes the mark and elapsed seconds to
 * ReportScanStats. ReportScanStats marks the heap again, subtracts, and adds the tree's folder
 * count and path bytes. Under a sanitizer the heap figures are replaced by "heap=unmeasured".
 */
#include "cli/scan_report.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <malloc.h>
#endif

namespace {

uint64_t PathBytes(const FolderNode& node) {
    // Each node adds one byte per path for its terminator, root included.
    uint64_t bytes = node.path.Length() + 1;
    for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) bytes += PathBytes(*child);
    return bytes;
}

int64_t FolderCount(const FolderNode& node) {
    // File nodes count zero, and every other kind counts one.
    int64_t folders = node.Kind() == NodeKind::File ? 0 : 1;
    for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i)
        folders += FolderCount(*child);
    return folders;
}

}  // namespace

HeapMark MarkHeap() {
#ifdef _WIN32
    // Every busy block of every heap: the C runtime may keep a heap of its own.
    uint64_t bytes = 0;
    // At most 64 heaps are walked, and any further heaps are left out of the figure.
    HANDLE heaps[64];
    const DWORD count = GetProcessHeaps(64, heaps);
    for (DWORD i = 0; i < count && i < 64; ++i) {
        // A heap that cannot be locked is skipped rather than walked while it may change.
        if (!HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry)) {
            // Only busy blocks count, each with its overhead.
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) bytes += entry.cbData + entry.cbOverhead;
        }
        HeapUnlock(heaps[i]);
    }
    return {bytes};
#else
    const struct mallinfo2 info = mallinfo2();
    // Bytes in use in the arenas plus bytes in separately mapped blocks.
    return {static_cast<uint64_t>(info.uordblks) + info.hblkhd};
#endif
}

bool HeapIsMeasured() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return false;
#else
    return true;
#endif
}

double MonotonicSeconds() {
    using Clock = std::chrono::steady_clock;
    // The steady clock's epoch is arbitrary, so only differences between two readings mean
    // anything.
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

void ReportScanStats(const FolderNode& root, const ScanTotals& totals, HeapMark before,
                     double seconds, int threads) {
    char threadsText[24] = "";
    // A thread count of 0 leaves the field out.
    if (threads > 0) snprintf(threadsText, sizeof threadsText, " threads=%d", threads);
    if (!HeapIsMeasured()) {
        // The sanitizer's allocator keeps its own books, which the C library's
        // figures do not see: no heap figure rather than a wrong one.
        fprintf(stderr, "seconds=%.3f folders=%" PRId64 " files=%" PRId32 " heap=unmeasured%s\n",
                seconds, FolderCount(root), totals.totalFiles, threadsText);
        return;
    }
    const HeapMark after = MarkHeap();
    // The unsigned difference is cast to signed, so a heap that shrank reports a negative figure.
    const int64_t kept = static_cast<int64_t>(after.bytesInUse - before.bytesInUse);
    const uint64_t pathBytes = PathBytes(root);
    const int64_t folders = FolderCount(root);
    // Bytes per folder leave out the path bytes. For example, 10,000,000 kept minus 2,000,000 of
    // paths over 100,000 folders gives 80.0.
    fprintf(
        stderr,
        "seconds=%.3f folders=%" PRId64 " files=%" PRId32 " heap_bytes=%" PRId64
        " path_bytes=%" PRIu64 " bytes_per_folder=%.1f%s\n",
        seconds, folders, totals.totalFiles, kept, pathBytes,
        folders > 0 ? static_cast<double>(kept - static_cast<int64_t>(pathBytes)) / folders : 0.0,
        threadsText);
}
