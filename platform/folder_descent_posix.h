#pragma once
// The folders of the current descent on one thread, from the folder that
// started it down to the folder being listed, with the device and inode of
// each: a folder that the file system shows again inside itself (a bind mount
// of a folder below itself, a loop of mounts) is not entered a second time.
// Nor, within one descent, is a folder of a file system mounted in more than
// one place that the descent has entered already (a bind mount of a sibling):
// each folder counts once per scan. The host half of what the Windows
// listing's DescentGuard does.
//
// A folder that does not lie below the previous one starts a new descent: it
// is a root that was asked for, and is opened even when it is a symbolic link
// to a folder; every folder below it is opened without following one.
//
// Levels are known by the length and a hash of their host path. Only the
// folders of shared file systems are kept beyond the levels, until the next
// descent starts; other file systems cost nothing.

#include <cstdint>
#include <memory>

#include "platform/shared_devices_posix.h"

// The folders of shared file systems that one descent has entered, shared by
// the threads that take the descent up, so that each is entered once.
struct EnteredFolders;

class FolderDescent {
public:
    // Starts listing the host folder: leaves the levels that it does not lie
    // in. True when it starts a new descent.
    bool Enter(const char* folder);
    // Records which folder the one entered last is; false, and that folder
    // left again, when a folder above it on the descent is the same one, or
    // the descent has already entered it through another mount.
    bool Identify(uint64_t device, uint64_t inode);
    // Leaves every level: the next folder entered starts a new descent.
    void Leave() { depth = 0; }
    // Copies the levels from the start down to the host folder's into copy:
    // false when the folder is not one of this descent's levels.
    bool CopyDownTo(const char* folder, FolderDescent* copy) const;
    // Continues a copied descent: its levels and nothing of this one.
    void TakeUp(const FolderDescent& copy);

    static FolderDescent& ThisThread();
    // Folders refused by any thread's descent as entered already through
    // another mount, since the process began.
    static unsigned long MetAgain();

private:
    // Searches take patterns of at most 1,024 bytes (see FolderListing), so a
    // descent has fewer levels than this; deeper ones are not watched.
    static constexpr int kMaxLevels = 520;
    struct Level {
        uint32_t length;
        uint64_t hash;
        uint64_t device;
        uint64_t inode;
        bool identified;
    };
    Level levels[kMaxLevels];
    int depth;
    bool unwatched;        // the folder entered last lies below the deepest level
    SharedDevices shared;  // as the mount table was when the descent started
    std::shared_ptr<EnteredFolders> entered;
};
