#include "listing/shared_linked_files.h"

#include <unordered_map>
#include <utility>

namespace {

// Every file of a Windows scan has a slot, so the table is kept fuller than
// LinkedFiles (at most three quarters) and grows by halves.
constexpr size_t kFirstSlots = 256;

uint64_t Mix(const FileIdentity& file) {
    uint64_t h = file.inode * 0x9E3779B97F4A7C15ull ^ file.device;
    return h ^ (h >> 29);
}

bool IsFree(const FileIdentity& file) { return file.device == 0 && file.inode == 0; }

// Pre-order ranks of the folders asked for, in the order of a scan on one
// thread: children blocks are still in listing order.
void RankFolders(FolderNode* node, uint32_t* next,
                 std::unordered_map<const FolderNode*, uint32_t>* ranks) {
    const auto at = ranks->find(node);
    if (at != ranks->end()) at->second = *next;
    ++*next;
    for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) RankFolders(child, next, ranks);
}

}  // namespace

size_t FileIdentityHash::operator()(const FileIdentity& file) const {
    return static_cast<size_t>(Mix(file));
}

SharedLinkedFiles::Counted* SharedLinkedFiles::Find(Shard* shard, const FileIdentity& file) {
    const size_t size = shard->slots.size();
    // The hash's high half spread over the slots; its low bits chose the shard.
    size_t i = static_cast<size_t>(((Mix(file) >> 32) * size) >> 32);
    for (;; i = i + 1 == size ? 0 : i + 1) {
        Counted& slot = shard->slots[i];
        if (slot.file == file || IsFree(slot.file)) return &slot;
    }
}

SharedLinkedFiles::Shard& SharedLinkedFiles::ShardOf(const FileIdentity& file) {
    return shards[Mix(file) % kShards];
}

double SharedLinkedFiles::SizeOf(const Shard& shard, const Counted& slot) {
    if (slot.size != kLargeSize) return slot.size;
    for (const auto& large : shard.largeSizes) {
        if (large.first == slot.file) return large.second;
    }
    return 0.0;  // not reached: SetSize keeps every large size
}

void SharedLinkedFiles::SetSize(Shard* shard, Counted* slot, double size) {
    if (size < kLargeSize) {
        slot->size = static_cast<uint32_t>(size);
        return;
    }
    slot->size = kLargeSize;
    for (auto& large : shard->largeSizes) {
        if (large.first == slot->file) {
            large.second = size;
            return;
        }
    }
    shard->largeSizes.emplace_back(slot->file, size);
}

void SharedLinkedFiles::Grow(Shard* shard) {
    std::vector<Counted, PageAllocator<Counted>> old;
    old.swap(shard->slots);
    shard->slots.resize(old.empty() ? kFirstSlots : old.size() + old.size() / 2,
                        Counted{{0, 0}, nullptr, 0, 0});
    for (const Counted& s : old) {
        if (!IsFree(s.file)) *Find(shard, s.file) = s;
    }
}

SharedLinkedFiles::Sight SharedLinkedFiles::Count(const FileIdentity& file, FolderNode* folder,
                                                  double size, uint32_t type) {
    if (IsFree(file)) return Sight::First;
    Shard& shard = shards[Mix(file) % kShards];
    std::lock_guard<std::mutex> guard(shard.lock);
    if ((shard.used + 1) * 4 > shard.slots.size() * 3) Grow(&shard);
    Counted* slot = Find(&shard, file);
    if (IsFree(slot->file)) {
        *slot = Counted{file, folder, type, 0};
        SetSize(&shard, slot, size);
        ++shard.used;
        return Sight::First;
    }
    // A second name in the counting folder changes nothing wherever it goes:
    // the first name of that folder stays ahead of it.
    return slot->folder == folder ? Sight::AgainHere : Sight::Later;
}

std::vector<Recount> SharedLinkedFiles::Settle(FolderNode* root,
                                               std::vector<LaterSighting>* laterSightings) {
    std::vector<LaterSighting>& later = *laterSightings;
    std::vector<Recount> recounts;
    if (later.empty()) return recounts;
    std::unordered_map<const FolderNode*, uint32_t> ranks;
    for (const LaterSighting& s : later) {
        ranks.emplace(s.folder, 0);
        ranks.emplace(Find(&ShardOf(s.file), s.file)->folder, 0);
    }
    uint32_t next = 0;
    RankFolders(root, &next, &ranks);
    std::unordered_map<FileIdentity, size_t, FileIdentityHash> recountOf;
    for (size_t i = 0; i < later.size(); ++i) {
        LaterSighting& s = later[i];
        Shard& shard = ShardOf(s.file);
        Counted* counted = Find(&shard, s.file);
        if (ranks[s.folder] >= ranks[counted->folder]) continue;
        const double countedSize = SizeOf(shard, *counted);
        const auto at = recountOf.emplace(s.file, recounts.size());
        if (at.second) {
            recounts.push_back(Recount{s.file, counted->type, countedSize, i, nullptr, 0.0});
        } else {
            recounts[at.first->second].counting = i;
        }
        counted->folder->filesSize -= countedSize;
        s.folder->filesSize += s.size;
        std::swap(counted->folder, s.folder);
        SetSize(&shard, counted, s.size);
        s.size = countedSize;
    }
    for (Recount& recount : recounts) {
        Shard& shard = ShardOf(recount.file);
        const Counted* counted = Find(&shard, recount.file);
        recount.folder = counted->folder;
        recount.size = SizeOf(shard, *counted);
    }
    return recounts;
}
