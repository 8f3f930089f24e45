/*
 * Keeps a fixed count of the largest files in a heap ordered by LargerFileFirst, so its front is
 * the smallest kept and the next to leave. Every entry passes Enters, which checks the floor left
 * by Remove and then the room or the smallest kept. Insert then swaps out that front. Paths are
 * copied to blocks of their own length before they enter.
 */
#include "files/largest_files.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/path_ops.h"

namespace {

// Byte order over the shared prefix, then the shorter path first: "a/b" ranks before "a/bc".
int ComparePaths(const TextString& a, const TextString& b) {
    const uint32_t common = std::min(a.Length(), b.Length());
    const int order = std::memcmp(a.Text(), b.Text(), common);
    if (order != 0) return order;
    return a.Length() < b.Length() ? -1 : a.Length() > b.Length() ? 1 : 0;
}

}  // namespace

bool LargerFileFirst(const LargeFile& a, const LargeFile& b) {
    if (a.bytes != b.bytes) return a.bytes > b.bytes;
    return ComparePaths(a.path, b.path) < 0;
}

// Refuses first anything ranking at or after the floor (equal bytes with no path counts as after),
// then takes any file while there is room; when full, the file must be larger than the front, or
// as large with a smaller path.
bool LargestFiles::Enters(uint64_t bytes, const TextString* path) const {
    if (floored) {
        if (bytes != floor.bytes) {
            if (bytes < floor.bytes) return false;
        } else if (path == nullptr || ComparePaths(*path, floor.path) > 0) {
            return false;
        }
    }
    if (kept.size() < limit) return true;
    if (limit == 0) return false;
    const LargeFile& smallest = kept.front();
    if (bytes != smallest.bytes) return bytes > smallest.bytes;
    return path != nullptr && ComparePaths(*path, smallest.path) < 0;
}

bool LargestFiles::Offer(uint64_t bytes, int64_t modified, const TextString& folder,
                         const char* name) {
    // The path is built before the test because a tie in bytes is settled by it.
    JoinChildPath(&scratch, folder, name);
    if (!Enters(bytes, &scratch)) return false;
    LargeFile file;
    file.bytes = bytes;
    file.modified = modified;
    // A block of the path's own size: the scratch keeps room for the longest.
    file.path = TextString(scratch.Text());
    Insert(std::move(file));
    return true;
}

void LargestFiles::Add(LargeFile file) {
    if (!Enters(file.bytes, &file.path)) return;
    if (file.path.Capacity() > file.path.Length() + 1) file.path = TextString(file.path.Text());
    Insert(std::move(file));
}

void LargestFiles::Insert(LargeFile file) {
    if (kept.capacity() < limit) kept.reserve(limit);
    if (kept.size() == limit) {
        // pop_heap moves the smallest to the back, where the new file overwrites it before
        // push_heap restores the order.
        std::pop_heap(kept.begin(), kept.end(), LargerFileFirst);
        kept.back() = std::move(file);
    } else {
        kept.push_back(std::move(file));
    }
    std::push_heap(kept.begin(), kept.end(), LargerFileFirst);
}

void LargestFiles::Merge(const LargestFiles& other) {
    for (const LargeFile& file : other.kept) Add(file);
}

std::vector<LargeFile> LargestFiles::Sorted() const {
    std::vector<LargeFile> sorted(kept);
    std::sort(sorted.begin(), sorted.end(), LargerFileFirst);
    return sorted;
}

size_t LargestFiles::MemoryBytes() const {
    size_t bytes = kept.capacity() * sizeof(LargeFile);
    for (const LargeFile& file : kept) bytes += file.path.Capacity();
    return bytes;
}

bool LargestFiles::Remove(const TextString& path) {
    auto found = std::find_if(kept.begin(), kept.end(), [&path](const LargeFile& file) {
        return ComparePaths(file.path, path) == 0;
    });
    if (found == kept.end()) return false;
    // Only a full list loses track of what comes next, so the front at this moment becomes the
    // floor: with limit 3 and sizes 9, 7 and 5, removing 7 floors at 5, and a later file of 6
    // still enters.
    if (kept.size() == limit) {
        floored = true;
        floor.bytes = kept.front().bytes;
        floor.path = TextString(kept.front().path.Text());
    }
    kept.erase(found);
    std::make_heap(kept.begin(), kept.end(), LargerFileFirst);
    return true;
}

void LargestFiles::Replace(const TextString& path, LargeFile file) {
    auto found = std::find_if(kept.begin(), kept.end(), [&path](const LargeFile& entry) {
        return ComparePaths(entry.path, path) == 0;
    });
    if (found == kept.end()) {
        Add(std::move(file));
        return;
    }
    if (file.path.Capacity() > file.path.Length() + 1) file.path = TextString(file.path.Text());
    *found = std::move(file);
    std::make_heap(kept.begin(), kept.end(), LargerFileFirst);
}

void LargestFiles::Clear() {
    std::vector<LargeFile>().swap(kept);
    floored = false;
    floor = LargeFile();
}
