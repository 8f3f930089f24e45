#pragma once
// Files of several names met by the threads of a parallel scan. The first
// thread to meet such a file counts its bytes at once, so progress only rises;
// a name met later in another folder is noted, and once every thread has
// stopped the bytes move to the folder that a scan on one thread meets first,
// so the tree comes out as that scan builds it.

#include <mutex>
#include <vector>

#include "foundation/text_string.h"
#include "model/folder_node.h"
#include "model/linked_files.h"
#include "model/scan_files.h"

// A name of a linked file as the scan's largest files and types need it;
// kept only by scans that keep their files.
struct LinkedName {
    TextString name;
    int64_t modified = 0;
};

// A name of an already counted file, met in a folder other than the one that
// counted it.
struct LaterSighting {
    FileIdentity file;
    FolderNode* folder;
    double size;  // as this name's listing gave it
    LinkedName named;
};

class SharedLinkedFiles {
public:
    // The bytes this name adds now: size the first time the file is met,
    // else 0, noting the name in later when it lies in another folder.
    // With named, the name is taken and kept for AddFiles where it may yet count the
    // bytes (*kept true); a name that cannot is left to the caller.
    // Folders must not move until Settle.
    double Count(const FileIdentity& file, FolderNode* folder, double size,
                 std::vector<LaterSighting>* later, LinkedName* named = nullptr,
                 bool* kept = nullptr);

    // Moves each noted file's bytes to the folder met first in the order of
    // a scan on one thread: a folder's own files, then its subfolders in
    // listing order, children blocks not yet sorted. A name displaced from
    // the count takes the place of the one that displaced it in later.
    void Settle(FolderNode* root, std::vector<LaterSighting>* later);

    // The kept names into files: the one that counts each file's bytes with
    // them, the others as files of their type without bytes.
    void AddFiles(const std::vector<LaterSighting>& later, ScanFiles* files) const;

private:
    struct Sighting {
        FileIdentity file;  // {0, 0}: a free slot
        FolderNode* folder;
        double size;
        LinkedName named;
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
