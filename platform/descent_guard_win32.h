#pragma once
// The folders of the current descent on one thread, from the scan's root down
// to the folder being listed, so that a folder that the file system shows
// again inside itself (a bind mount, say) is not descended a second time. A
// folder that does not lie below the previous one starts a new descent.
//
// Plain data only: a thread-local object with a destructor hangs the exit of
// a MinGW program whose other threads used it. Folders are known by the
// length and a hash of their path.

#include <cstdint>
#include <string>

struct FolderIdentity {
    uint32_t volume = 0;
    int64_t fileId = 0;
    // Two file systems joined under one drive may reuse a file id; their
    // folders were not made at the same moment.
    int64_t created = 0;
    bool operator==(const FolderIdentity& o) const {
        return volume == o.volume && fileId == o.fileId && created == o.created;
    }
};

class DescentGuard {
public:
    // Starts listing the folder (a path with "\" separators): leaves the
    // folders that it does not lie in. Answers whether it lies below another.
    bool Enter(const std::string& folder);
    // The volume of the descent's root; 0 until it is known.
    uint32_t Volume() const { return depth == 0 ? 0 : levels[0].identity.volume; }
    // Records the identity of the folder entered last; false, and the folder
    // left again, when a folder above it on the descent has the same one. An
    // identity of file id and time 0 is unknown: only its volume is kept.
    bool Identify(const FolderIdentity& identity);

    static DescentGuard& ThisThread();

private:
    // Paths end at 1,023 characters, so a descent has fewer levels than this.
    static constexpr int kMaxLevels = 520;
    struct Level {
        uint32_t length;
        uint64_t hash;
        FolderIdentity identity;
        bool identified;
    };
    Level levels[kMaxLevels];
    int depth;
};
