#pragma once

#include <cstdint>

// Owning NUL-terminated 8-bit text. Strings that never held a block share one
// read-only empty text, so Text() is never null and costs no allocation.
class TextString {
public:
    TextString();
    explicit TextString(const char* text);
    TextString(const TextString& other);
    TextString& operator=(const TextString& other);
    // Moves steal the block and leave the source in the empty state.
    TextString(TextString&& other) noexcept;
    TextString& operator=(TextString&& other) noexcept;
    ~TextString();

    const char* Text() const;
    // Null in the empty state; callers overwrite characters only within Length().
    char* MutableText();
    uint32_t Length() const;
    uint32_t Capacity() const;

    void Release();
    void Reserve(uint32_t bytes);
    void Assign(const char* text);
    void Assign(const TextString* other);
    void Append(const char* text);
    void Append(const TextString& other);
    void Prepend(const char* text);
    int Compare(const TextString& other) const;

private:
    char* data;
    uint32_t capacity;
    uint32_t length;
};

// A path buffer sized up front so building paths during a scan rarely reallocates.
class FilePath : public TextString {
public:
    static constexpr uint32_t kReservedBytes = 1024;

    FilePath();
    explicit FilePath(const TextString* other);
};
