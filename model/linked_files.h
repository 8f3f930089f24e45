#pragma once
// Files of more than one name (hard links) seen during one scan, so that
// their bytes are counted once, as du counts them. On the host, files of one
// name, nearly all of them, cost nothing here; the Windows listing cannot
// tell them apart, so there every file is noted until the scan ends.

#include <cstddef>
#include <cstdint>
#include <vector>

struct FileIdentity {
    uint64_t device;
    uint64_t inode;
    bool operator==(const FileIdentity& o) const { return device == o.device && inode == o.inode; }
};

class LinkedFiles {
public:
    // True the first time the file is seen since the last Clear. A file of
    // identity 0, 0 (which no system gives) is always new.
    bool FirstSight(const FileIdentity& file);
    // Also gives the memory back.
    void Clear();

private:
    void Grow();

    // Open addressing in one block: no allocation per file, which counts
    // when every file of a Windows scan passes through here.
    std::vector<FileIdentity> slots;  // {0, 0} marks a free slot
    size_t used = 0;
};
