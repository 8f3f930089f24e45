#pragma once
// Which file systems the mount table shows in more than one place. A tree
// walk that follows no symbolic links can meet a folder twice only through two
// mounts of its file system (bind mounts), so only the folders of these
// devices need to be remembered to count each folder once.

#include <cstdint>

struct SharedDevices {
    static constexpr int kMost = 256;
    // Every device counts as shared: the table could not be read, lists no
    // mount, or lists more devices than kMost.
    bool all;
    int count;
    uint64_t devices[kMost];
    uint32_t mounts[kMost];  // how many times the table lists each

    // A device the table does not list (a btrfs subvolume's own number, say)
    // is shared too: nothing says where else it is mounted.
    bool Holds(uint64_t device) const;
};

// Reads a table in the form of /proc/self/mountinfo, whose third field is
// the mount's device as "major:minor".
void ReadSharedDevices(const char* mountInfoPath, SharedDevices* shared);
