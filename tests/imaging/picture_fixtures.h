#pragma once
// What the imaging tests share: the colours of the test pictures, their bytes,
// and a buffer that faults on the first byte read past its end.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

struct Rgb {
    int red, green, blue;
};

// The halves pictures: two rows of the top colour above two of the bottom one
// (scripts/resources/make-pictures.py draws them).
constexpr Rgb kTopColour = {220, 40, 30};
constexpr Rgb kBottomColour = {30, 60, 200};
constexpr int kGreyTop = 60;
constexpr int kGreyBottom = 200;
// Quality 100 without chroma subsampling comes back within a step or two.
constexpr int kJpegTolerance = 4;

// A copy of the program's own JPEG_RESOURCE `id`; empty when there is none.
inline std::vector<unsigned char> ResourceBytes(WORD id) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), "JPEG_RESOURCE");
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const auto* data =
        static_cast<const unsigned char*>(loaded != nullptr ? LockResource(loaded) : nullptr);
    if (data == nullptr) return {};
    return std::vector<unsigned char>(data, data + SizeofResource(module, found));
}

// Bytes that end where a page without access begins, so that reading even one
// byte past them ends the test program with an access violation.
class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<unsigned char>& bytes) : size(bytes.size()) {
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        const size_t page = system.dwPageSize;
        const size_t dataPages = size == 0 ? 1 : (size + page - 1) / page;
        base = static_cast<unsigned char*>(VirtualAlloc(nullptr, (dataPages + 1) * page,
                                                        MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (base == nullptr) return;
        DWORD previous;
        if (!VirtualProtect(base + dataPages * page, page, PAGE_NOACCESS, &previous)) return;
        data = base + dataPages * page - size;
        if (size != 0) memcpy(data, bytes.data(), size);
    }
    ~GuardedBytes() {
        if (base != nullptr) VirtualFree(base, 0, MEM_RELEASE);
    }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    // Null when the pages could not be set up.
    unsigned char* Data() const { return data; }
    size_t Size() const { return size; }

private:
    size_t size;
    unsigned char* base = nullptr;
    unsigned char* data = nullptr;
};
