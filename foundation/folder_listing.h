#pragma once
// One directory search over a folder's entries, closed on every path out.

#include "foundation/text_string.h"
#include "platform/folder_search.h"

class FolderListing {
public:
    // Search patterns are built in a buffer of this size; a folder whose
    // pattern does not fit is a search that failed, never a shorter path that
    // would list another folder.
    static constexpr int kPatternBytes = 1024;

    explicit FolderListing(const TextString& folder);
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    // Moves to the next entry, the first one included; false at the end or
    // when the folder could not be searched.
    bool Next();
    // Why the folder could not be searched; None when it was.
    ListingRefusal Refusal() const { return refusal; }

    const char* Name() const { return entry.cFileName; }
    bool IsFolder() const { return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    // "." and "..", which every folder but a root lists.
    bool IsSelfOrParent() const;
    // The entry's logical size in bytes, both 32-bit halves taken as unsigned.
    double Size() const;
    // The entry's last write, in 100-ns steps since 1601 (a Windows file time).
    int64_t LastWriteTime() const;
    // Whether the entry may be a file of more than one name, and which file
    // it is: on the host only files of several links; on Windows, whose
    // listing does not give link counts, every file whose id it gives.
    bool IsLinkedFile(uint64_t* device, uint64_t* inode) const;

private:
    HANDLE search = INVALID_HANDLE_VALUE;
    bool started = false;
    ListingRefusal refusal = ListingRefusal::None;
    WIN32_FIND_DATAA entry{};
};

// The run log's line for a folder that could not be listed; nothing for None.
// True for a link not entered, which is no failure: its line is a skipped
// link's, and the scan counts it for its summary.
bool LogRefusedFolder(const TextString& folder, ListingRefusal refusal);

// Writes "folder\*" into pattern; false when it does not fit.
bool BuildSearchPattern(const TextString& folder, char* pattern, int size);
