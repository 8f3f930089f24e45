#pragma once
// Files of several names met by the threads of a parallel scan. The first
// thread to meet such a file counts its bytes at once, so progress only rises;
// a name met later in another folder is noted, and once every thread has
// stopped the bytes move to the folder that a scan on one thread meets first,
// so the tree comes out as that scan builds it.

#include <mutex>
#include <vector>

#include "model/folder_node.h"
#include "model/linked_files.h"

// A name of an already counted file, met in a folder other than the one that
// counted it.
struct LaterSighting {
    FileIdentity file;
    FolderNode* folder;
    double size;  // as this name's listing gave it
};

class SharedLinkedFiles {
public:
    // The bytes this name adds now: size the first time the file is met,
    // else 0, noting the name in later when it lies in another folder.
    // Folders must not move until Settle.
    double Count(const FileIdentity& file, FolderNode* folder, double size,
                 std::vector<LaterSighting>* later);

    // Moves each noted file's bytes to the folder met first in the order of
    // a scan on one thread: a folder's own files, then its subfolders in
    // listing order, children blocks not yet sorted.
    void Settle(FolderNode* root, const std::vector<LaterSighting>& later);

private:
    struct Sighting {
        FileIdentity file;  // {0, 0}: a free slot
        FolderNode* folder;
        double size;
    };
    // Open addressing, as LinkedFiles; one lock per shard, so threads that
    // list different files seldom meet.
    struct Shard {
        std::mutex lock;
        std::vector<Sighting> slots;
        size_t used = 0;
    };
    static constexpr size_t kShards = 64;

    static Sighting* Find(Shard* shard, const FileIdentity& file);
    static void Grow(Shard* shard);

    Shard shards[kShards];
};
