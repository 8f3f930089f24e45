/*
 * Takes whole pages from VirtualAlloc and gives the whole reservation back; MEM_RELEASE needs a
 * size of 0, so the byte count goes unused.
 */
#include <windows.h>

#include "platform/page_memory.h"

void* AllocatePages(size_t bytes) {
    return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void FreePages(void* block, size_t) {
    if (block != nullptr) VirtualFree(block, 0, MEM_RELEASE);
}
