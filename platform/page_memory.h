#pragma once
// Blocks of whole pages straight from the system, given back to it when
// freed. For tables that grow by reallocation: the C heap keeps blocks below
// its large-block size once freed, so a table that grew through many sizes
// would leave all of them resident.

#include <cstddef>
#include <new>

// Zeroed pages; null when the system has none.
void* AllocatePages(size_t bytes);
void FreePages(void* block, size_t bytes);

// An allocator of whole pages for std::vector.
template <typename T>
struct PageAllocator {
    using value_type = T;

    PageAllocator() = default;
    template <typename U>
    PageAllocator(const PageAllocator<U>&) {}

    T* allocate(size_t count) {
        if (count > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        void* block = AllocatePages(count * sizeof(T));
        if (block == nullptr) throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t count) { FreePages(block, count * sizeof(T)); }

    template <typename U>
    bool operator==(const PageAllocator<U>&) const {
        return true;
    }
    template <typename U>
    bool operator!=(const PageAllocator<U>&) const {
        return false;
    }
};
