/*
 * Feeds each listed file to both the type counts and the largest files, and merges or empties both
 * together with the known flag.
 */
#include "files/scan_files.h"

#include "foundation/folder_listing.h"

void ScanFiles::Add(const FolderListing& listing, const TextString& folder, double countedBytes,
                    bool countedHere) {
    const uint64_t bytes = static_cast<uint64_t>(countedBytes);
    types.Add(listing.Name(), bytes);
    if (countedHere) largest.Add(bytes, listing.LastWriteTime(), folder, listing.Name());
}

void ScanFiles::Merge(const ScanFiles& other) {
    largest.Merge(other.largest);
    types.Merge(other.types);
    // A merged whole knows its files only when every part did.
    known = known && other.known;
}

void ScanFiles::Clear() {
    largest.Clear();
    types.Clear();
    known = true;
}
