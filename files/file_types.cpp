#include "files/file_types.h"

#include <algorithm>
#include <cstring>

#include "foundation/byte_figures.h"
#include "platform/host_path.h"

namespace {

constexpr size_t kFirstSlots = 64;
// A name is at most this long (a listed name fits MAX_PATH); a longer one's
// extension is cut here rather than read past a buffer.
constexpr size_t kLongestExtension = 260;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The byte of an extension at i as the type keys it: an ASCII letter
// lower-cased, but the letter of a host name's escape as it is, so that the
// key still reads as the name's bytes (a backslash listed as 0x7F 'S' stays so).
char LoweredAt(const char* extension, size_t i) {
    return IsNameEscapeLetter(extension, i) ? extension[i] : LowerAscii(extension[i]);
}

// FNV-1a over the lower-cased text, in the machine's word: one multiply per
// byte also on a 32-bit build.
size_t HashOf(const char* text, size_t length) {
    size_t h = sizeof(size_t) == 8 ? static_cast<size_t>(0xcbf29ce484222325ull) : 2166136261u;
    const size_t prime = sizeof(size_t) == 8 ? static_cast<size_t>(0x100000001b3ull) : 16777619u;
    for (size_t i = 0; i < length; ++i) {
        h ^= static_cast<unsigned char>(LoweredAt(text, i));
        h *= prime;
    }
    return h;
}

// The extension of name, not yet lower-cased: after the last ".", cut at
// the longest one kept.
const char* ExtensionIn(const char* name, size_t* length) {
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) {
        *length = 0;
        return name;
    }
    *length = std::min(std::strlen(dot + 1), kLongestExtension);
    return dot + 1;
}

// Whether text, lower-cased, is the kept (lower-case) key.
bool SameLowered(const char* text, const char* key, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (LoweredAt(text, i) != key[i]) return false;
    }
    return true;
}

bool HeavierTypeFirst(const TypeTotal& a, const TypeTotal& b) {
    if (a.bytes != b.bytes) return a.bytes > b.bytes;
    return a.extension < b.extension;  // char_traits<char> compares bytes unsigned
}

}  // namespace

std::string ExtensionOf(const char* name) {
    size_t length = 0;
    const char* extension = ExtensionIn(name, &length);
    std::string lowered(length, '\0');
    for (size_t i = 0; i < length; ++i) lowered[i] = LoweredAt(extension, i);
    return lowered;
}

bool IsTypeKey(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '.' || LoweredAt(text.c_str(), i) != text[i]) return false;
    }
    return true;
}

FileTypes::Key FileTypes::Add(const char* name, uint64_t bytes) {
    size_t length = 0;
    const char* extension = ExtensionIn(name, &length);
    return Counted(extension, length, 1, bytes);
}

void FileTypes::AddTotal(const char* extension, size_t length, int64_t files, uint64_t bytes) {
    if (files > 0) Counted(extension, length, files, bytes);
}

FileTypes::Key FileTypes::Counted(const char* extension, size_t length, int64_t files,
                                  uint64_t bytes) {
    if ((used + 1) * 2 > slots.size()) Grow();
    const uint32_t shortLength = static_cast<uint32_t>(std::min(length, kLongestExtension));
    const size_t hash = HashOf(extension, shortLength);
    Slot* slot = Find(extension, shortLength, hash);
    if (slot->files == 0) {
        *slot = Slot{hash, static_cast<uint32_t>(names.size()), shortLength, 0, 0};
        for (uint32_t i = 0; i < shortLength; ++i) names += LoweredAt(extension, i);
        names += '\0';
        ++used;
    }
    slot->files += files;
    slot->bytes = AddedBytes(slot->bytes, bytes);
    return slot->offset;
}

FileTypes::Slot* FileTypes::Kept(const char* extension) {
    if (slots.empty()) return nullptr;
    const uint32_t length =
        static_cast<uint32_t>(std::min(std::strlen(extension), kLongestExtension));
    Slot* slot = Find(extension, length, HashOf(extension, length));
    return slot->files == 0 ? nullptr : slot;
}

void FileTypes::AddBytes(const char* extension, uint64_t bytes) {
    if (Slot* slot = Kept(extension)) slot->bytes = AddedBytes(slot->bytes, bytes);
}

void FileTypes::TakeBytes(const char* extension, uint64_t bytes) {
    if (Slot* slot = Kept(extension)) slot->bytes = TakenBytes(slot->bytes, bytes);
}

FileTypes::Slot* FileTypes::Find(const char* extension, uint32_t length, size_t hash) {
    const size_t mask = slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots[i];
        if (slot.files == 0) return &slot;
        if (slot.hash == hash && slot.length == length &&
            SameLowered(extension, names.data() + slot.offset, length)) {
            return &slot;
        }
    }
}

void FileTypes::Grow() { Rehash(slots.empty() ? kFirstSlots : slots.size() * 2); }

void FileTypes::Rehash(size_t size) {
    std::vector<Slot> old;
    old.swap(slots);
    slots.assign(size, Slot{0, 0, 0, 0, 0});
    const size_t mask = slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.files == 0) continue;
        size_t i = slot.hash & mask;
        while (slots[i].files != 0) i = (i + 1) & mask;
        slots[i] = slot;
    }
}

void FileTypes::Remove(const char* name, uint64_t bytes) {
    if (slots.empty()) return;
    size_t length = 0;
    const char* extension = ExtensionIn(name, &length);
    const uint32_t shortLength = static_cast<uint32_t>(std::min(length, kLongestExtension));
    Slot* slot = Find(extension, shortLength, HashOf(extension, shortLength));
    if (slot->files == 0) return;
    slot->files -= 1;
    slot->bytes = TakenBytes(slot->bytes, bytes);
    if (slot->files > 0) return;
    // A free slot in the middle of a probe run would hide the slots behind
    // it, so the block is laid out again; deletes are rare.
    --used;
    Rehash(slots.size());
}

void FileTypes::AddOthers(int64_t types, int64_t files, uint64_t bytes) {
    summedOtherTypes += types;
    summedOthers.files += files;
    summedOthers.bytes = AddedBytes(summedOthers.bytes, bytes);
}

void FileTypes::Merge(const FileTypes& other) {
    AddOthers(other.summedOtherTypes, other.summedOthers.files, other.summedOthers.bytes);
    for (const Slot& slot : other.slots) {
        if (slot.files == 0) continue;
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
        if (summary.kept.size() < keptTypes) {
            summary.kept.push_back(std::move(type));
            continue;
        }
        summary.other.files += type.files;
        summary.other.bytes = AddedBytes(summary.other.bytes, type.bytes);
        summary.otherTypes += 1;
    }
    return summary;
}

void FileTypes::Clear() {
    std::vector<Slot>().swap(slots);
    std::string().swap(names);
    used = 0;
    summedOthers = TypeTotal();
    summedOtherTypes = 0;
}
