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

    LargestFiles() : LargestFiles(kKept) {}
    explicit LargestFiles(size_t limit) : limit(limit) {}

    // A file of the scan, named by its folder's path and its own name. Inline
    // up to the threshold: nearly every file of a large scan stops there.
    // True when it entered.
    bool Add(uint64_t bytes, int64_t modified, const TextString& folder, const char* name) {
        if (kept.size() == limit && (limit == 0 || bytes < kept.front().bytes)) return false;
        return Offer(bytes, modified, folder, name);
    }
    // A file already named (a saved scan, another worker's list).
    void Add(LargeFile file);
    // Takes in another part of the same scan: the result is the one a single
    // pass over both parts keeps, whatever the parts and their order.
    void Merge(const LargestFiles& other);

    // Takes the file of that path out (deleted or changed on disk). When the
    // list was full, the file that would have taken the freed place is not
    // known, so from then on no file ranking after the smallest one kept then
    // enters: the list stays the head of what a new scan would keep, one
    // shorter per such removal, until Clear.
    bool Remove(const TextString& path);
    // The file of that path, when kept, becomes the given one in its place
    // (another name of the same file took its bytes); else the given one is
    // offered as any file.
    void Replace(const TextString& path, LargeFile file);

    // Largest first; equal sizes by path, in byte order.
    std::vector<LargeFile> Sorted() const;
    size_t Count() const { return kept.size(); }
    // What the kept files hold: their slots and their paths' blocks (the
    // scratch path, one per list, aside).
    size_t MemoryBytes() const;
    void Clear();

private:
    bool Offer(uint64_t bytes, int64_t modified, const TextString& folder, const char* name);
    bool Enters(uint64_t bytes, const TextString* path) const;
    void Insert(LargeFile file);

    size_t limit;
    // A heap whose front is the smallest kept; its block is reserved whole at
    // the first file, so that it never grows past the limit.
    std::vector<LargeFile> kept;
    TextString scratch;  // the path of a file that enters or ties, built here first
    bool floored = false;
    LargeFile floor;  // with floored: files ranking after it are not known to rank
};

// True when a ranks before b: larger, or as large with the smaller path.
bool LargerFileFirst(const LargeFile& a, const LargeFile& b);
