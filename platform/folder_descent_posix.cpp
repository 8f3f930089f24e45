/*
 * Keeps, per thread, the stack of folders a descent has entered. Each is known by path length and
 * hash, plus device and inode once identified, and a folder that repeats one above it is refused.
 * Enter pops the levels a new folder does not lie in and pushes it; Identify then either fills
 * that new level or pops it again. Folders on shared file systems are also recorded in a set that
 * every thread taking up the same descent shares under a mutex, so a bind mount beside its source
 * is entered once per scan.
 */
#include "platform/folder_descent_posix.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {

constexpr uint64_t kHashStart = 1469598103934665603ull;
constexpr uint64_t kHashStep = 1099511628211ull;

uint64_t Hash(const char* text, size_t length) {
    uint64_t hash = kHashStart;
    for (size_t i = 0; i < length; ++i)
        hash = (hash ^ static_cast<unsigned char>(text[i])) * kHashStep;
    return hash;
}

struct FolderId {
    uint64_t device;
    uint64_t inode;
    bool operator==(const FolderId& o) const { return device == o.device && inode == o.inode; }
};

struct FolderIdHash {
    size_t operator()(const FolderId& id) const {
        return static_cast<size_t>(id.inode * kHashStep ^ id.device);
    }
};

std::atomic<unsigned long> foldersMetAgain{0};

}  // namespace

unsigned long FolderDescent::MetAgain() { return foldersMetAgain.load(); }

struct EnteredFolders {
    std::mutex lock;
    std::unordered_set<FolderId, FolderIdHash> ids;

    // True the first time the folder is entered.
    bool Enter(const FolderId& id) {
        std::lock_guard<std::mutex> guard(lock);
        return ids.insert(id).second;
    }
};

FolderDescent& FolderDescent::ThisThread() {
    thread_local FolderDescent descent;  // zero-filled: no descent yet
    return descent;
}

bool FolderDescent::Enter(const char* folder) {
    const size_t size = strlen(folder);
    // The folder lies in a level when the level's path is a prefix of its
    // path ending at a separator ("/" itself ends with one).
    while (depth > 0) {
        const Level& level = levels[depth - 1];
        // For level "/a" (length 2), "/a/b" is inside because its third character is '/', while
        // "/ab" is not. For level "/" (length 1), "/x" is inside because the level itself ends
        // with '/'.
        const bool inside = size > level.length &&
                            (folder[level.length] == '/' ||
                             (level.length > 0 && folder[level.length - 1] == '/')) &&
                            Hash(folder, level.length) == level.hash;
        if (inside) break;
        --depth;
    }
    const bool root = depth == 0;
    if (root) {
        entered = std::make_shared<EnteredFolders>();
        ReadSharedDevices("/proc/self/mountinfo", &shared);
    }
    // At 520 levels the folder gets no level of its own, and Identify then accepts it unchecked.
    unwatched = depth == kMaxLevels;  // deeper than any pattern
    if (unwatched) return root;
    levels[depth] = Level{static_cast<uint32_t>(size), Hash(folder, size), 0, 0, false};
    ++depth;
    return root;
}

bool FolderDescent::Identify(uint64_t device, uint64_t inode) {
    if (depth == 0 || unwatched) return true;
    // The last level is the one being identified, so it is left out of the comparison.
    for (int i = 0; i + 1 < depth; ++i) {
        if (levels[i].identified && levels[i].device == device && levels[i].inode == inode) {
            --depth;
            return false;
        }
    }
    if (shared.Holds(device) && !entered->Enter(FolderId{device, inode})) {
        foldersMetAgain.fetch_add(1);
        --depth;
        return false;
    }
    Level& last = levels[depth - 1];
    last.device = device;
    last.inode = inode;
    last.identified = true;
    return true;
}

bool FolderDescent::CopyDownTo(const char* folder, FolderDescent* copy) const {
    const size_t size = strlen(folder);
    const uint64_t hash = Hash(folder, size);
    for (int i = depth - 1; i >= 0; --i) {
        if (levels[i].length != size || levels[i].hash != hash) continue;
        std::memcpy(copy->levels, levels, sizeof(Level) * static_cast<size_t>(i + 1));
        copy->depth = i + 1;
        copy->unwatched = false;
        copy->shared = shared;
        copy->entered = entered;
        return true;
    }
    return false;
}

void FolderDescent::TakeUp(const FolderDescent& copy) {
    // Only the levels in use: a copy is taken up for every piece of work.
    std::memcpy(levels, copy.levels, sizeof(Level) * static_cast<size_t>(copy.depth));
    depth = copy.depth;
    unwatched = copy.unwatched;
    shared = copy.shared;
    entered = copy.entered;
}
