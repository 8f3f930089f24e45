#pragma once
// What every scan keeps of its files besides the folders' figures: the
// largest files and the files by type. Each worker of a scan may keep its
// own and merge it into the whole.

#include <cstdint>

#include "files/file_types.h"
#include "files/largest_files.h"
#include "foundation/text_string.h"

class FolderListing;

struct ScanFiles {
    // A file the listing is at, in the folder of that path. Its bytes as the
    // scan counts them: a file of several names adds its bytes once, and
    // enters the largest files only under the name that counted them, while
    // each name counts as a file of its type.
    void Add(const FolderListing& listing, const TextString& folder, double countedBytes,
             bool countedHere);
    void Merge(const ScanFiles& other);
    // Empty, and known again.
    void Clear();

    LargestFiles largest;
    FileTypes types;
    // False for a tree read from a saved scan that kept neither (version 1).
    bool known = true;
};
