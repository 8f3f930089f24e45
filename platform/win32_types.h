#pragma once
// The few Win32 types that the portable layers use. On Windows they are the
// system's own; the host build defines just enough of them to compile the same
// code against the host half of this layer.

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdint>

using BOOL = int;
using DWORD = uint32_t;
using UINT = unsigned int;
using HANDLE = void*;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

constexpr int MAX_PATH = 260;
#endif
