/*
 * Implements an owning C string with a heap block, a capacity and a 32-bit length; null data with
 * zero capacity is the empty state, read through the shared kEmptyText. Assign and Append accept
 * sources that point into the object's own block, Reserve and Release reset the state, and
 * FilePath only preallocates through Reserve. Sizes beyond 32 bits throw std::length_error instead
 * of wrapping.
 */
#include "foundation/text_string.h"

#include <cstring>
#include <stdexcept>

namespace {

const char kEmptyText[1] = "";

// Lengths are stored in 32 bits; a longer text must fail loudly, never wrap.
uint32_t BlockSizeFor(size_t textLength) {
    // UINT32_MAX itself is refused because the block size is length + 1, which must fit in 32 bits
    // too.
    if (textLength >= UINT32_MAX) {
        throw std::length_error("TextString: text of 4 GiB or more");
    }
    return static_cast<uint32_t>(textLength) + 1;
}

}  // namespace

static_assert(sizeof(FilePath) == sizeof(TextString), "FilePath must not add fields");

TextString::TextString() : data(nullptr), capacity(0), length(0) {}

TextString::TextString(const char* text) : TextString() {
    if (text != nullptr) {
        Assign(text);
    }
}

TextString::TextString(const TextString& other) : TextString() {
    // An empty source leaves this string empty, allocating nothing.
    if (other.capacity != 0) {
        // Only the text travels; spare capacity of the source is not copied.
        data = new char[other.length + 1];
        std::memcpy(data, other.data, other.length + 1);
        capacity = other.length + 1;
        length = other.length;
    }
}

TextString& TextString::operator=(const TextString& other) {
    // Assign returns early when other is this, so self-assignment keeps the text.
    Assign(&other);
    return *this;
}

TextString::TextString(TextString&& other) noexcept
    : data(other.data), capacity(other.capacity), length(other.length) {
    other.data = nullptr;
    other.capacity = 0;
    other.length = 0;
}

TextString& TextString::operator=(TextString&& other) noexcept {
    if (this != &other) {
        // The other string is left empty afterwards, so its destructor frees nothing twice.
        delete[] data;
        data = other.data;
        capacity = other.capacity;
        length = other.length;
        other.data = nullptr;
        other.capacity = 0;
        other.length = 0;
    }
    return *this;
}

TextString::~TextString() {
    Release();
}

const char* TextString::Text() const {
    // Capacity 0 means no block, so the shared empty text stands in.
    return capacity != 0 ? data : kEmptyText;
}

char* TextString::MutableText() {
    return data;
}

uint32_t TextString::Length() const {
    return length;
}

uint32_t TextString::Capacity() const {
    return capacity;
}

void TextString::Release() {
    delete[] data;
    data = nullptr;
    capacity = 0;
    length = 0;
}

void TextString::Reserve(uint32_t bytes) {
    // Any text is discarded: the result is empty with room for bytes - 1 characters.
    Release();
    if (bytes != 0) {
        data = new char[bytes];
        data[0] = '\0';
        capacity = bytes;
    }
}

void TextString::Assign(const char* text) {
    if (text == nullptr) {
        Release();
        return;
    }
    const uint32_t needed = BlockSizeFor(std::strlen(text));
    // A block that already fits is reused and never shrunk.
    if (capacity < needed) {
        // text may live in our own block, so it is copied before that block goes.
        char* block = new char[needed];
        std::memcpy(block, text, needed);
        delete[] data;
        data = block;
        capacity = needed;
    } else {
        // memmove because text may overlap data, as when assigning a suffix of this very string.
        std::memmove(data, text, needed);
    }
    length = needed - 1;
}

void TextString::Assign(const TextString* other) {
    if (other == this) {
        return;
    }
    if (other == nullptr) {
        Release();
        return;
    }
    Assign(other->Text());
}

void TextString::Append(const char* text) {
    if (text == nullptr) {
        return;
    }
    const uint64_t added = std::strlen(text);
    // Summed in 64 bits so the total cannot wrap before the check.
    const uint64_t needed64 = uint64_t{length} + added + 1;
    if (needed64 > UINT32_MAX) {
        throw std::length_error("TextString: text of 4 GiB or more");
    }
    const uint32_t needed = static_cast<uint32_t>(needed64);
    if (needed > capacity) {
        // Doubling keeps a run of appends linear; near the 32-bit limit it saturates.
        const uint32_t grown = needed > UINT32_MAX / 2 ? UINT32_MAX : needed * 2;
        char* block = new char[grown];
        block[0] = '\0';
        if (data != nullptr) {
            std::memcpy(block, data, length + 1);
        }
        // text may point into the old block; it is still alive here.
        std::memcpy(block + length, text, static_cast<size_t>(added) + 1);
        delete[] data;
        data = block;
        capacity = grown;
    } else {
        // memmove again, since text may lie within this string's own block.
        std::memmove(data + length, text, static_cast<size_t>(added) + 1);
    }
    length = needed - 1;
}

void TextString::Append(const TextString& other) {
    Append(other.Text());
}

void TextString::Prepend(const char* text) {
    // The current text is copied out first because Assign overwrites it; the result is text
    // followed by the old contents.
    const TextString tail(Text());
    Assign(text);
    Append(tail);
}

int TextString::Compare(const TextString& other) const {
    // Goes through Text(), so an empty string compares equal to "".
    return std::strcmp(Text(), other.Text());
}

FilePath::FilePath() {
    Reserve(kReservedBytes);
}

FilePath::FilePath(const TextString* other) {
    // Unlike the default constructor, this reserves nothing beyond other's text.
    Assign(other);
}
