#pragma once
// Files by type: for each extension (the text after the last "." of a name,
// its ASCII letters lower-cased) the count of files and their bytes. Every type is kept
// while the scan runs, so that parts of a scan merge into exactly the whole;
// the cut to the kept count comes only when the summary is taken, by bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TypeTotal {
    std::string extension;  // empty for names without one
    int64_t files = 0;
    uint64_t bytes = 0;  // summed as foundation/byte_figures.h sums, so past 2^53 it stops
};

struct TypeSummary {
    // Most bytes first; equal bytes by extension, in byte order.
    std::vector<TypeTotal> kept;
    // The types past the kept count, summed (extension empty); otherTypes of them.
    TypeTotal other;
    int64_t otherTypes = 0;
};

// The extension a name has, lower-cased; empty without one. The letter of a
// host name's escape (platform/host_path.h) keeps its case: it names a byte.
std::string ExtensionOf(const char* name);
// Whether text is an extension as ExtensionOf gives it: lower-cased, no ".".
bool IsTypeKey(const std::string& text);

class FileTypes {
public:
    static constexpr size_t kKeptTypes = 4096;

    // Where a type's extension is kept here: stable until Clear, so that
    // a type can be named again after the scan with no copy per file.
    using Key = uint32_t;

    Key Add(const char* name, uint64_t bytes);
    // A type's figures as a whole (a saved scan's line, another part's); the
    // extension is lower-cased here.
    void AddTotal(const char* extension, size_t length, int64_t files, uint64_t bytes);
    // Types already summed past a cut (a saved scan's remainder): they stay
    // in the summary's other.
    void AddOthers(int64_t types, int64_t files, uint64_t bytes);
    void Merge(const FileTypes& other);
    // Takes back one file that Add counted (it was deleted or changed on
    // disk); a type left without files goes. Nothing for a type not kept.
    void Remove(const char* name, uint64_t bytes);
    // The lower-cased extension of a type added here.
    const char* ExtensionAt(Key key) const { return names.c_str() + key; }
    // Bytes moved between types that count their files already: a linked
    // file's bytes that another of its names took over. Nothing for a type
    // not kept.
    void AddBytes(const char* extension, uint64_t bytes);
    void TakeBytes(const char* extension, uint64_t bytes);

    TypeSummary Summary(size_t keptTypes = kKeptTypes) const;
    size_t TypeCount() const { return used; }
    void Clear();

private:
    struct Slot {
        size_t hash;
        uint32_t offset;  // of the extension in names
        uint32_t length;
        int64_t files;  // 0 marks a free slot
        uint64_t bytes;
    };

    // The slot of the extension, compared lower-cased, or the free slot where it goes.
    Slot* Find(const char* extension, uint32_t length, size_t hash);
    // Counts files of a type, adding the type when new; files > 0.
    Key Counted(const char* extension, size_t length, int64_t files, uint64_t bytes);
    // The slot of a kept type, or null.
    Slot* Kept(const char* extension);
    void Grow();
    // Places the used slots again in a block of the given size.
    void Rehash(size_t size);

    // Open addressing over one block, and the extensions' texts in another,
    // each ended by a NUL: a name is looked up without allocating, once per
    // file of the scan.
    std::vector<Slot> slots;
    std::string names;
    size_t used = 0;
    TypeTotal summedOthers;
    int64_t summedOtherTypes = 0;
};
