/*
 * Tallies file counts and bytes per lower-cased extension in an open-addressing hash table. Each
 * slot holds a hash, counts, and an offset and length into one shared names string, and a slot
 * with zero files is empty. The table is kept at most half full and doubles from 64 slots, so a
 * probe always meets an empty slot. Summary sorts the types by bytes and folds every type past the
 * kept count into an "other" total, which starts from the totals added through AddOthers.
 */
#include "model/file_types.h"

#include <algorithm>
#include <cstring>

namespace {

// Must be a power of two: every index is masked with the size minus one.
constexpr size_t kFirstSlots = 64;
// A name is at most this long (a listed name fits MAX_PATH); a longer one's
// extension is cut here rather than read past a buffer.
constexpr size_t kLongestExtension = 260;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Mixes one byte at a time: an xor, then a multiply.
uint64_t HashOf(const char* text, size_t length) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < length; ++i) {
        h ^= static_cast<unsigned char>(text[i]);
        h *= 0x100000001b3ull;
    }
    return h;
}

// The lower-cased extension of name into out; its length.
size_t LowerExtension(const char* name, char* out) {
    // Only the last dot counts, so "a.tar.gz" gives "gz". A name with no dot gives the empty
    // extension, so all such files share one entry.
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) return 0;
    size_t length = 0;
    // Stops at kLongestExtension, so the caller's buffer of that size is never overrun.
    for (const char* c = dot + 1; *c != '\0' && length < kLongestExtension; ++c) {
        out[length++] = LowerAscii(*c);
    }
    return length;
}

bool HeavierTypeFirst(const TypeTotal& a, const TypeTotal& b) {
    if (a.bytes != b.bytes) return a.bytes > b.bytes;
    // Equal byte totals are ordered by extension, so the summary's order does not depend on slot
    // order.
    return a.extension < b.extension;  // char_traits<char> compares bytes unsigned
}

}  // namespace

std::string ExtensionOf(const char* name) {
    char extension[kLongestExtension];
    return std::string(extension, LowerExtension(name, extension));
}

void FileTypes::Add(const char* name, uint64_t bytes) {
    char extension[kLongestExtension];
    const size_t length = LowerExtension(name, extension);
    AddTotal(extension, length, 1, bytes);
}

void FileTypes::AddTotal(const char* extension, size_t length, int64_t files, uint64_t bytes) {
    // A slot with zero files reads as empty, so zero or negative counts would leave an entry that
    // the table cannot find.
    if (files <= 0) return;
    // Grows before inserting. On the first call the table is empty: (0+1)*2 > 0 gives 64 slots. At
    // 64 slots with 32 used, 66 > 64 doubles it to 128.
    if ((used + 1) * 2 > slots.size()) Grow();
    const uint32_t shortLength = static_cast<uint32_t>(std::min(length, kLongestExtension));
    const uint64_t hash = HashOf(extension, shortLength);
    Slot* slot = Find(extension, shortLength, hash);
    if (slot->files == 0) {
        *slot = Slot{hash, static_cast<uint32_t>(names.size()), shortLength, 0, 0};
        names.append(extension, shortLength);
        ++used;
    }
    slot->files += files;
    slot->bytes += bytes;
}

FileTypes::Slot* FileTypes::Find(const char* extension, uint32_t length, uint64_t hash) {
    const size_t mask = slots.size() - 1;
    // Linear probing wraps through the mask. It ends because the table is never more than half
    // full.
    for (size_t i = static_cast<size_t>(hash) & mask;; i = (i + 1) & mask) {
        Slot& slot = slots[i];
        if (slot.files == 0) return &slot;
        if (slot.hash == hash && slot.length == length &&
            std::memcmp(names.data() + slot.offset, extension, length) == 0) {
            return &slot;
        }
    }
}

void FileTypes::Grow() {
    std::vector<Slot> old;
    old.swap(slots);
    slots.assign(old.empty() ? kFirstSlots : old.size() * 2, Slot{0, 0, 0, 0, 0});
    const size_t mask = slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.files == 0) continue;
        // Re-placed by the stored hash, and names is untouched, so offsets stay valid.
        size_t i = static_cast<size_t>(slot.hash) & mask;
        while (slots[i].files != 0) i = (i + 1) & mask;
        slots[i] = slot;
    }
}

void FileTypes::AddOthers(int64_t types, int64_t files, uint64_t bytes) {
    summedOtherTypes += types;
    summedOthers.files += files;
    summedOthers.bytes += bytes;
}

void FileTypes::Merge(const FileTypes& other) {
    AddOthers(other.summedOtherTypes, other.summedOthers.files, other.summedOthers.bytes);
    for (const Slot& slot : other.slots) {
        if (slot.files == 0) continue;
        // Re-added by text, since the other table's offsets point into its own names.
        AddTotal(other.names.data() + slot.offset, slot.length, slot.files, slot.bytes);
    }
}

TypeSummary FileTypes::Summary(size_t keptTypes) const {
    std::vector<TypeTotal> all;
    all.reserve(used);
    for (const Slot& slot : slots) {
        if (slot.files == 0) continue;
        all.push_back({names.substr(slot.offset, slot.length), slot.files, slot.bytes});
    }
    std::sort(all.begin(), all.end(), HeavierTypeFirst);
    TypeSummary summary;
    summary.other = summedOthers;
    summary.otherTypes = summedOtherTypes;
    for (TypeTotal& type : all) {
        // all is sorted heaviest first, so the first keptTypes entries are kept.
        if (summary.kept.size() < keptTypes) {
            summary.kept.push_back(std::move(type));
            continue;
        }
        summary.other.files += type.files;
        summary.other.bytes += type.bytes;
        summary.otherTypes += 1;
    }
    return summary;
}

void FileTypes::Clear() {
    // Swapping with empty containers frees their memory, which clear would keep.
    std::vector<Slot>().swap(slots);
    std::string().swap(names);
    used = 0;
    summedOthers = TypeTotal();
    summedOtherTypes = 0;
}
