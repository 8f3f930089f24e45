/*
 * Builds the SharedDevices table from a mountinfo file by counting how many lines name each
 * device, then answers whether a device may be met under more than one mount. Whenever the table
 * cannot be relied on, because it is unreadable, empty or has more than kMost devices, the all
 * flag makes every device count as shared.
 */
#include "platform/shared_devices_posix.h"

#include <sys/sysmacros.h>

#include <cstdio>
#include <cstring>

bool SharedDevices::Holds(uint64_t device) const {
    if (all) return true;
    for (int i = 0; i < count; ++i) {
        // A device listed once is not shared; one listed twice or more is.
        if (devices[i] == device) return mounts[i] > 1;
    }
    return true;
}

namespace {

// Counts one more mount of the device; false when the table is full.
bool CountMount(uint64_t device, SharedDevices* shared) {
    for (int i = 0; i < shared->count; ++i) {
        if (shared->devices[i] == device) {
            shared->mounts[i] += 1;
            return true;
        }
    }
    if (shared->count == SharedDevices::kMost) return false;
    shared->devices[shared->count] = device;
    shared->mounts[shared->count] = 1;
    shared->count += 1;
    return true;
}

}  // namespace

void ReadSharedDevices(const char* mountInfoPath, SharedDevices* shared) {
    shared->all = false;
    shared->count = 0;
    FILE* table = fopen(mountInfoPath, "re");
    if (table == nullptr) {
        shared->all = true;
        return;
    }
    char line[4096];
    bool startOfLine = true;
    while (!shared->all && fgets(line, sizeof line, table) != nullptr) {
        const bool wasStart = startOfLine;
        // A read that ends without a newline filled the buffer, so the next read is the rest of
        // that line and is skipped.
        startOfLine = line[strlen(line) - 1] == '\n';
        if (!wasStart) continue;  // the rest of a line longer than the buffer
        unsigned major = 0;
        unsigned minor = 0;
        // Skips the mount id and parent id to read the third field, such as "8:1".
        if (sscanf(line, "%*s %*s %u:%u", &major, &minor) != 2) continue;
        if (!CountMount(makedev(major, minor), shared)) shared->all = true;
    }
    fclose(table);
    if (shared->count == 0) shared->all = true;
}
