#pragma once
// Files of more than one name (hard links) seen during one scan, so that
// their bytes are counted once, as du counts them. On the host, files of one
// name, nearly all of them, cost nothing here; the Windows listing cannot
// tell them apart, so there every file is noted until the scan ends.

#include <cstddef>
#include <cstdint>
#include <unordered_set>

struct FileIdentity {
    uint64_t device;
    uint64_t inode;
    bool operator==(const FileIdentity& o) const { return device == o.device && inode == o.inode; }
};

class LinkedFiles {
public:
    // True the first time the file is seen since the last Clear.
    bool FirstSight(const FileIdentity& file) { return seen.insert(file).second; }
    // Also gives the memory back: on Windows every file of a scan is here.
    void Clear() { seen = decltype(seen)(); }

private:
    struct Hash {
        size_t operator()(const FileIdentity& f) const {
            return static_cast<size_t>(f.inode * 0x9E3779B97F4A7C15ull ^ f.device);
        }
    };
    std::unordered_set<FileIdentity, Hash> seen;
};
