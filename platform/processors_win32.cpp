/*
 * Counts the processors this process may run on as the set bits of its affinity mask, falling back
 * to 1.
 */
#include <windows.h>

#include "platform/processors.h"

int ProcessorCount() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 1;
    int count = 0;
    // Each pass clears the lowest set bit, so a mask of 0b1011 counts 3.
    for (; process != 0; process &= process - 1) ++count;
    return count > 0 ? count : 1;
}
