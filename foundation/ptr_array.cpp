/*
 * Holds fixed-size elements by value in one malloc'd block and always leaves one slot free. The
 * first block is bounded by kFirstBlockBytes, and each later growth doubles it. The block that a
 * growth replaces stays in retired until the next Add, Trim or Clear. StringList stores TextString
 * pointers as elements and owns them; each of its removals deletes the strings before the base
 * shifts the slots.
 */
#include "foundation/ptr_array.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

// Sizes are computed in size_t and checked, so a huge array fails instead of wrapping.
size_t BytesFor(int slots, int itemSize) {
    const size_t n = static_cast<size_t>(slots);
    const size_t size = static_cast<size_t>(itemSize);
    if (size != 0 && n > SIZE_MAX / size) {
        throw std::bad_alloc();
    }
    return n * size;
}

}  // namespace

// Starts empty with 4-byte items until SetItemSize changes the size; no block exists before the
// first Add.
PtrArray::PtrArray() : count(0), capacity(0), items(nullptr), itemSize(4), retired(nullptr) {}

PtrArray::~PtrArray() { PtrArray::Clear(); }

void PtrArray::Clear() {
    std::free(items);
    std::free(retired);
    items = nullptr;
    retired = nullptr;
    count = 0;
    capacity = 0;
}

// Compares whole elements byte for byte, so value must point to ItemSize() readable bytes; a null
// value finds nothing.
int PtrArray::IndexOf(const void* value) const {
    if (value == nullptr) {
        return -1;
    }
    const size_t size = static_cast<size_t>(itemSize);
    for (int i = 0; i < count; ++i) {
        if (std::memcmp(items + static_cast<size_t>(i) * size, value, size) == 0) {
            return i;
        }
    }
    return -1;
}

bool PtrArray::Contains(const void* value) const { return IndexOf(value) >= 0; }

void PtrArray::RemoveAt(int index) {
    // An index outside 0 to count - 1 is ignored.
    if (index < 0 || index > count - 1) {
        return;
    }
    const size_t size = static_cast<size_t>(itemSize);
    const size_t later = static_cast<size_t>(count - index - 1);
    if (later != 0) {
        unsigned char* slot = items + static_cast<size_t>(index) * size;
        std::memmove(slot, slot + size, later * size);
    }
    --count;
}

void PtrArray::RemoveRange(int first, int n) {
    // A negative start or length, or a range that runs past the end, removes nothing.
    if (first < 0 || n < 0 || n > count - first) {
        return;
    }
    if (n == 0) {
        return;
    }
    const size_t size = static_cast<size_t>(itemSize);
    const size_t later = static_cast<size_t>(count - first - n);
    if (later != 0) {
        unsigned char* slot = items + static_cast<size_t>(first) * size;
        std::memmove(slot, slot + static_cast<size_t>(n) * size, later * size);
    }
    count -= n;
}

void PtrArray::SetItemSize(int bytes) {
    if (bytes <= 0) {
        throw std::invalid_argument("PtrArray: item size must be positive");
    }
    // Called from StringList's constructor, the list is still empty, so this clear deletes
    // nothing.
    if (bytes != itemSize) {
        Clear();
    }
    itemSize = bytes;
}

void PtrArray::MakeRoomForOne() {
    std::free(retired);
    retired = nullptr;
    // For example, capacity 32 holds at most 31 elements: adding the 31st (count 30) fits, while
    // adding the 32nd grows the block to 64.
    if (count + 1 <= capacity - 1) {
        return;
    }
    // Doubling keeps a folder of many thousand children from copying its
    // block once per few dozen entries; Trim gives the spare slots back.
    const long long grownCapacity =
        capacity == 0
            ? std::max(kFewestFirst, std::min(kFirstCapacity, kFirstBlockBytes / itemSize))
            : std::min(2LL * capacity, static_cast<long long>(INT_MAX));
    // First capacity worked through: 8-byte items give min(32, 256 / 8) = 32 slots, and 100-byte
    // items give min(32, 2) = 2, which is raised to 4. Once capacity reaches INT_MAX the doubling
    // is capped and cannot grow, so the add throws.
    if (grownCapacity <= capacity) {
        throw std::bad_alloc();
    }
    const size_t bytes = BytesFor(static_cast<int>(grownCapacity), itemSize);
    unsigned char* block = static_cast<unsigned char*>(std::malloc(bytes));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    if (count != 0) {
        // Only the count live elements are copied; the free slots hold nothing worth keeping.
        std::memcpy(block, items, BytesFor(count, itemSize));
    }
    capacity = static_cast<int>(grownCapacity);
    // The value being added may lie in the old block, so it is freed on the next Add.
    retired = items;
    items = block;
}

void* PtrArray::Add(const void* value) {
    MakeRoomForOne();
    const size_t size = static_cast<size_t>(itemSize);
    unsigned char* slot = items + static_cast<size_t>(count) * size;
    if (value != nullptr) {
        std::memcpy(slot, value, size);
    } else {
        std::memset(slot, 0, size);
    }
    ++count;
    // The block's start can move at the next growth, so a caller reads the new element at Count()
    // - 1 through this fresh pointer.
    return items;
}

void PtrArray::Trim() {
    std::free(retired);
    retired = nullptr;
    if (count == capacity) {
        return;
    }
    if (count == 0) {
        std::free(items);
        items = nullptr;
        capacity = 0;
        return;
    }
    // After a trim no slot is free, so the next Add grows to double the count. If realloc fails,
    // items still holds the old block unchanged.
    void* block = std::realloc(items, BytesFor(count, itemSize));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    items = static_cast<unsigned char*>(block);
    capacity = count;
}

int PtrArray::Count() const { return count; }

void* PtrArray::Items() const { return items; }

int PtrArray::Capacity() const { return capacity; }

bool PtrArray::HasRetiredBlock() const { return retired != nullptr; }

int PtrArray::ItemSize() const { return itemSize; }

StringList::StringList() { SetItemSize(static_cast<int>(sizeof(TextString*))); }

StringList::~StringList() { StringList::Clear(); }

void StringList::Clear() {
    TextString* const* strings = Strings();
    // Every string is deleted before the base frees the block of pointers.
    for (int i = 0; i < Count(); ++i) {
        delete strings[i];
    }
    PtrArray::Clear();
}

void StringList::RemoveAt(int index) {
    // At gives null for an out-of-range index, and deleting null does nothing, so a bad index
    // changes nothing.
    delete At(index);
    PtrArray::RemoveAt(index);
}

void StringList::RemoveRange(int first, int n) {
    // The same check as in the base, so strings are deleted only when the base will also drop
    // their slots.
    if (first < 0 || n < 0 || n > Count() - first) {
        return;
    }
    TextString* const* strings = Strings();
    for (int i = first; i < first + n; ++i) {
        delete strings[i];
    }
    PtrArray::RemoveRange(first, n);
}

void StringList::AddText(const char* text) {
    AddOwned(std::unique_ptr<TextString>(new TextString(text)));
}

void StringList::AddCopy(const TextString& text, bool onlyIfAbsent) {
    if (onlyIfAbsent) {
        TextString* const* strings = Strings();
        for (int i = 0; i < Count(); ++i) {
            if (strings[i] != nullptr && strings[i]->Compare(text) == 0) {
                return;
            }
        }
    }
    AddOwned(std::unique_ptr<TextString>(new TextString(text)));
}

void StringList::AddOwned(std::unique_ptr<TextString> text) {
    TextString* pointer = text.get();
    // Add copies ItemSize() bytes from the address it is given, so it receives the pointer
    // variable's address and stores the pointer itself.
    Add(&pointer);
    // The list owns the string only once Add has succeeded.
    static_cast<void>(text.release());
}

TextString* StringList::At(int index) const {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return Strings()[index];
}

// The pointer stays valid only until the next growth or Trim moves the block.
TextString* const* StringList::Strings() const { return static_cast<TextString* const*>(Items()); }
