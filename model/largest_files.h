#pragma once
// The largest files of a scan, kept in a heap of a fixed count while the scan
// lists them. A file that is smaller than the smallest one kept, once the
// heap is full, costs one comparison: its path is built only when it enters
// (or ties with the smallest, where the path decides).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/text_string.h"

struct LargeFile {
    uint64_t bytes = 0;
    int64_t modified = 0;  // last write, in 100-ns steps since 1601 (a Windows file time)
    TextString path;       // as the tree gives it: the folder's path joined with the name
};

class LargestFiles {
public:
    static constexpr size_t kKept = 1000;

    explicit LargestFiles(size_t limit = kKept) : limit(limit) {}

    // A file of the scan, named by its folder's path and its own name. Inline
    // up to the threshold: nearly every file of a large scan stops there.
    void Add(uint64_t bytes, int64_t modified, const TextString& folder, const char* name) {
        if (kept.size() == limit && (limit == 0 || bytes < kept.front().bytes)) return;
        Offer(bytes, modified, folder, name);
    }
    // A file already named (a saved scan, another worker's list).
    void Add(LargeFile file);
    // Takes in another part of the same scan: the result is the one a single
    // pass over both parts keeps, whatever the parts and their order.
    void Merge(const LargestFiles& other);

    // Largest first; equal sizes by path, in byte order.
    std::vector<LargeFile> Sorted() const;
    size_t Count() const { return kept.size(); }
    // What the kept files hold: their slots and their paths' blocks (the
    // scratch path, one per list, aside).
    size_t MemoryBytes() const;
    void Clear();

private:
    void Offer(uint64_t bytes, int64_t modified, const TextString& folder, const char* name);
    bool Enters(uint64_t bytes, const TextString* path) const;
    void Insert(LargeFile file);

    size_t limit;
    // A heap whose front is the smallest kept; its block is reserved whole at
    // the first file, so that it never grows past the limit.
    std::vector<LargeFile> kept;
    TextString scratch;  // the path of a file that enters or ties, built here first
};

// True when a ranks before b: larger, or as large with the smaller path.
bool LargerFileFirst(const LargeFile& a, const LargeFile& b);
