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
    enum class Entry { Root, Below, BelowListedAsLink, BelowUnknown };
    // Starts listing the folder (a path with "\" separators): leaves the
    // folders that it does not lie in. Answers whether it starts a descent,
    // or lies below the folder listed last, which may have listed it as a
    // link (or noted too many links to say).
    Entry Enter(const std::string& folder);
    // Notes a folder entry of the folder entered last that is a link.
    void AddLink(const std::string& folder, const char* name);
    // The volume of the descent's root; 0 until it is known.
    uint32_t Volume() const { return depth == 0 ? 0 : levels[0].identity.volume; }
    // Records the identity of the folder entered last; false, and the folder
    // left again, when a folder above it on the descent has the same one. An
    // identity of file id and time 0 is unknown: only its volume is kept.
    bool Identify(const FolderIdentity& identity);
    // Leaves every level: the next folder entered starts a new descent.
    void Leave() { depth = 0; }
    // Copies the levels from the root down to the folder's, with their links,
    // into copy: false when the folder is not one of this descent's levels.
    bool CopyDownTo(const std::string& folder, DescentGuard* copy) const;
    // Continues a copied descent: its levels and links and nothing of this one.
    void TakeUp(const DescentGuard& copy);

    static DescentGuard& ThisThread();

private:
    // Paths end at 1,023 characters, so a descent has fewer levels than this.
    static constexpr int kMaxLevels = 520;
    // Links noted by all the levels together; a level with more to note asks
    // the system about each of its folders instead.
    static constexpr int kMaxLinks = 2048;
    struct Level {
        uint32_t length;
        uint64_t hash;
        FolderIdentity identity;
        bool identified;
        bool tooManyLinks;
        uint32_t firstLink;  // its links are links[firstLink, firstLink + linkCount)
        uint32_t linkCount;
        bool linksSorted;
    };
    Level levels[kMaxLevels];
    uint64_t links[kMaxLinks];
    int depth;
};
