/*
 * Wraps one zero-filled GlobalAlloc block as a move-only owner: the constructor records a size
 * only when the allocation succeeds, moves hand the pointer over and empty the source, and Reset
 * frees it with GlobalFree. Callers test it through operator bool before using Bytes().
 */
#pragma once
// A zero-filled, fixed GlobalAlloc block with one owner.

#include <windows.h>

#include <cstddef>

class GlobalBlock {
public:
    GlobalBlock() = default;
    // Empty when the allocation fails.
    explicit GlobalBlock(size_t bytes)
        : bytes(static_cast<unsigned char*>(GlobalAlloc(GPTR, bytes))),
          size(this->bytes != nullptr ? bytes : 0) {}
    ~GlobalBlock() { Reset(); }

    GlobalBlock(GlobalBlock&& other) noexcept : bytes(other.bytes), size(other.size) {
        other.bytes = nullptr;
        other.size = 0;
    }
    GlobalBlock& operator=(GlobalBlock&& other) noexcept {
        if (this != &other) {
            // The block held now is freed first, or taking the other's would leak it.
            Reset();
            bytes = other.bytes;
            size = other.size;
            other.bytes = nullptr;
            other.size = 0;
        }
        return *this;
    }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;

    unsigned char* Bytes() const { return bytes; }
    size_t Size() const { return size; }
    explicit operator bool() const { return bytes != nullptr; }

private:
    void Reset() {
        if (bytes != nullptr) GlobalFree(bytes);
        bytes = nullptr;
        size = 0;
    }

    unsigned char* bytes = nullptr;
    size_t size = 0;
};
