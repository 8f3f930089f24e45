#pragma once
// Files of several names met by the threads of a parallel scan. The first
// thread to meet such a file counts its bytes at once, so progress only rises;
// a name met later in another folder is noted by its thread, and once every
// thread has stopped the bytes move to the folder that a scan on one thread
// meets first, so the tree comes out as that scan builds it.
//
// Under Windows every file has an identity and passes through here, so a
// file costs one slot of identity, folder, size and type, and no name.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/text_string.h"
#include "model/folder_node.h"
#include "model/linked_files.h"
#include "platform/page_memory.h"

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

// A linked file whose bytes the settling moved from the name that counted
// them first to one met earlier in the order of a scan on one thread.
struct Recount {
    FileIdentity file;
    uint32_t firstType;  // as given to Count with the first name
    double firstSize;
    size_t counting;     // the later sighting whose name counts the bytes now
    FolderNode* folder;  // where they count now, and how many
    double size;
};

class SharedLinkedFiles {
public:
    enum class Sight {
        First,      // counts the file's bytes
        AgainHere,  // another name in the folder that counts them: nothing to settle
        Later,      // another name elsewhere: the caller notes a LaterSighting
    };

    // type is the caller's key for the first name's type, handed back in a
    // Recount. Folders must not move until Settle.
    Sight Count(const FileIdentity& file, FolderNode* folder, double size, uint32_t type);

    // Moves each noted file's bytes to the folder met first in the order of
    // a scan on one thread: a folder's own files, then its subfolders in
    // listing order, children blocks not yet sorted. later is used up: its
    // folders and sizes are exchanged with the counted ones on the way.
    std::vector<Recount> Settle(FolderNode* root, std::vector<LaterSighting>* later);

private:
    // Packed to 28 bytes on 32-bit Windows, where every file has one.
#pragma pack(push, 4)
    struct Counted {
        FileIdentity file;  // {0, 0}: a free slot
        FolderNode* folder;
        uint32_t type;
        uint32_t size;  // kLargeSize: in the shard's largeSizes
    };
#pragma pack(pop)
    static_assert(sizeof(void*) > 4 || sizeof(Counted) == 28, "a file's slot fits 28 bytes");
    static constexpr uint32_t kLargeSize = 0xFFFFFFFFu;
    // Open addressing, as LinkedFiles; one lock per shard, so threads that
    // list different files seldom meet.
    struct Shard {
        std::mutex lock;
        std::vector<Counted, PageAllocator<Counted>> slots;
        size_t used = 0;
        // The sizes of 4 GB and more, which few disks hold many of.
        std::vector<std::pair<FileIdentity, double>> largeSizes;
    };
    static constexpr size_t kShards = 64;

    Shard& ShardOf(const FileIdentity& file);
    static Counted* Find(Shard* shard, const FileIdentity& file);
    static void Grow(Shard* shard);
    static double SizeOf(const Shard& shard, const Counted& slot);
    static void SetSize(Shard* shard, Counted* slot, double size);

    Shard shards[kShards];
};

struct FileIdentityHash {
    size_t operator()(const FileIdentity& file) const;
};
