/*
 * Keeps the identities seen so far in one open-addressing table with linear probing. The table
 * size is a power of two, so a mask picks the slot, and the table doubles before it gets more than
 * half full.
 */
#include "model/linked_files.h"

namespace {

constexpr size_t kFirstSlots = 1024;

size_t SlotOf(const FileIdentity& file, size_t mask) {
    uint64_t h = file.inode * 0x9E3779B97F4A7C15ull ^ file.device;
    h ^= h >> 29;
    return static_cast<size_t>(h) & mask;
}

bool IsFree(const FileIdentity& slot) { return slot.device == 0 && slot.inode == 0; }

}  // namespace

bool LinkedFiles::FirstSight(const FileIdentity& file) {
    if (IsFree(file)) return true;
    // The first call finds no slots, and 2 > 0 makes the table 1024; staying at most half full
    // leaves a free slot, so every probe ends.
    if ((used + 1) * 2 > slots.size()) Grow();
    const size_t mask = slots.size() - 1;
    for (size_t i = SlotOf(file, mask);; i = (i + 1) & mask) {
        if (slots[i] == file) return false;
        if (IsFree(slots[i])) {
            slots[i] = file;
            ++used;
            return true;
        }
    }
}

void LinkedFiles::Clear() {
    std::vector<FileIdentity>().swap(slots);
    used = 0;
}

void LinkedFiles::Grow() {
    std::vector<FileIdentity> old;
    old.swap(slots);
    // Starting at 1024 and doubling keeps the size a power of two for the mask.
    slots.assign(old.empty() ? kFirstSlots : old.size() * 2, FileIdentity{0, 0});
    const size_t mask = slots.size() - 1;
    for (const FileIdentity& file : old) {
        // Free slots are skipped; every kept identity is placed again under the new mask.
        if (IsFree(file)) continue;
        size_t i = SlotOf(file, mask);
        while (!IsFree(slots[i])) i = (i + 1) & mask;
        slots[i] = file;
    }
}
