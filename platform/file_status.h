#pragma once
// _stat and _stat64: the C runtime's file status calls. On Windows they are the
// runtime's own. The host half fills only st_mode (type bits in Windows'
// values) and st_size, accepts "\" as a separator, and follows symbolic links
// as the Windows runtime follows junctions.

#ifdef _WIN32
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <cstdint>

constexpr unsigned kStatTypeMask = 0xF000;
constexpr unsigned kStatDirectory = 0x4000;
constexpr unsigned kStatRegular = 0x8000;

struct _stat {
    unsigned short st_mode;
    long st_size;
};

struct _stat64 {
    unsigned short st_mode;
    int64_t st_size;
};

int _stat(const char* path, struct _stat* info);
int _stat64(const char* path, struct _stat64* info);
#endif
