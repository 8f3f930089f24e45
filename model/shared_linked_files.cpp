/*
 * Counts each file of several names once across a parallel scan's threads. A sharded
 * open-addressing table records the folder that counted each file, and later names met in other
 * folders are queued. Settle then moves each file's bytes to the folder that a pre-order walk
 * meets first. AddFiles feeds the kept names into the files report. Count locks one shard per
 * call, while Settle and AddFiles take no lock.
 */
#include "model/shared_linked_files.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {

constexpr size_t kFirstSlots = 256;

// The shard is picked from the low bits (mod 64), and the slot search starts from the bits above
// them (>> 6). Within one shard, the slot start therefore does not repeat the shard choice.
uint64_t Mix(const FileIdentity& file) {
    uint64_t h = file.inode * 0x9E3779B97F4A7C15ull ^ file.device;
    return h ^ (h >> 29);
}

// {0, 0} marks a free slot, so Count passes such a file's size through uncounted.
bool IsFree(const FileIdentity& file) { return file.device == 0 && file.inode == 0; }

// Pre-order ranks of the folders asked for, in the order of a scan on one
// thread: children blocks are still in listing order.
void RankFolders(FolderNode* node, uint32_t* next,
                 std::unordered_map<const FolderNode*, uint32_t>* ranks) {
    const auto at = ranks->find(node);
    // Only folders already in the map get a rank. Every node still advances the counter, so ranks
    // are pre-order positions: root 0, its first child 1, that child's first child 2.
    if (at != ranks->end()) at->second = *next;
    ++*next;
    for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) RankFolders(child, next, ranks);
}

}  // namespace

SharedLinkedFiles::Sighting* SharedLinkedFiles::Find(Shard* shard, const FileIdentity& file) {
    const size_t mask = shard->slots.size() - 1;
    // Linear probing. Count keeps each table at most half full, so a probe for an absent file ends
    // at a free slot.
    for (size_t i = (Mix(file) >> 6) & mask;; i = (i + 1) & mask) {
        Sighting& slot = shard->slots[i];
        if (slot.file == file || IsFree(slot.file)) return &slot;
    }
}

void SharedLinkedFiles::Grow(Shard* shard) {
    std::vector<Sighting> old;
    old.swap(shard->slots);
    // The first growth gives 256 slots and each later one doubles, keeping the size a power of two
    // for the mask.
    shard->slots.resize(old.empty() ? kFirstSlots : old.size() * 2,
                        Sighting{{0, 0}, nullptr, 0.0, {}});
    for (Sighting& s : old) {
        if (!IsFree(s.file)) *Find(shard, s.file) = std::move(s);
    }
}

double SharedLinkedFiles::Count(const FileIdentity& file, FolderNode* folder, double size,
                                std::vector<LaterSighting>* later, LinkedName* named, bool* kept) {
    if (kept != nullptr) *kept = false;
    if (IsFree(file)) return size;
    Shard& shard = shards[Mix(file) % kShards];
    std::lock_guard<std::mutex> guard(shard.lock);
    // Grows before inserting once one more entry would pass half. For example, 256 slots grow when
    // used reaches 128, since 129 * 2 > 256.
    if ((shard.used + 1) * 2 > shard.slots.size()) Grow(&shard);
    Sighting* slot = Find(&shard, file);
    if (IsFree(slot->file)) {
        *slot = Sighting{file, folder, size, named ? std::move(*named) : LinkedName{}};
        ++shard.used;
        // True only when the name was moved into the table.
        if (kept != nullptr) *kept = named != nullptr;
        return size;
    }
    // A second name in the counting folder changes nothing wherever it goes:
    // the first name of that folder stays ahead of it.
    if (slot->folder != folder) {
        // Only a different folder is noted, so that Settle can weigh it against the counting
        // folder.
        later->push_back(
            LaterSighting{file, folder, size, named ? std::move(*named) : LinkedName{}});
        if (kept != nullptr) *kept = named != nullptr;
    }
    // Repeat names add no bytes now, so progress never counts a file twice.
    return 0.0;
}

void SharedLinkedFiles::Settle(FolderNode* root, std::vector<LaterSighting>* laterSightings) {
    std::vector<LaterSighting>& later = *laterSightings;
    if (later.empty()) return;
    std::unordered_map<const FolderNode*, uint32_t> ranks;
    // Both the later folder and the folder that counted the file need ranks.
    for (const LaterSighting& s : later) {
        ranks.emplace(s.folder, 0);
        Shard& shard = shards[Mix(s.file) % kShards];
        ranks.emplace(Find(&shard, s.file)->folder, 0);
    }
    uint32_t next = 0;
    RankFolders(root, &next, &ranks);
    for (LaterSighting& s : later) {
        Shard& shard = shards[Mix(s.file) % kShards];
        Sighting* counted = Find(&shard, s.file);
        // Bytes move only when the later folder comes earlier in pre-order. After the swap, the
        // displaced sighting sits in later, and a still earlier sighting of the same file further
        // on can displace the new holder in turn.
        if (ranks[s.folder] >= ranks[counted->folder]) continue;
        // For example, 4096 counted in the folder ranked 7 and seen later in the folder ranked 3:
        // folder 7 loses 4096, and folder 3 gains the later name's size.
        counted->folder->filesSize -= counted->size;
        s.folder->filesSize += s.size;
        std::swap(counted->folder, s.folder);
        std::swap(counted->size, s.size);
        std::swap(counted->named, s.named);
    }
}

void SharedLinkedFiles::AddFiles(const std::vector<LaterSighting>& later, ScanFiles* files) const {
    for (const Shard& shard : shards) {
        for (const Sighting& s : shard.slots) {
            // Entries without a kept name are skipped.
            if (IsFree(s.file) || s.named.name.Length() == 0) continue;
            const char* name = s.named.name.Text();
            const uint64_t bytes = static_cast<uint64_t>(s.size);
            files->types.Add(name, bytes);
            files->largest.Add(bytes, s.named.modified, s.folder->path, name);
        }
    }
    for (const LaterSighting& s : later) {
        // Names that do not count add their type with 0 bytes and never enter the largest files.
        if (s.named.name.Length() > 0) files->types.Add(s.named.name.Text(), 0);
    }
}
