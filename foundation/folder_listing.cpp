/*
 * Wraps one directory search. The constructor builds the "folder\*" pattern and opens the search,
 * which already fills the first entry, so Next hands that entry back before asking for more. The
 * handle is closed when the listing ends or in the destructor. A search that cannot be opened is
 * kept as a refusal, which LogRefusedFolder turns into a run-log line.
 */
#include "foundation/folder_listing.h"

#include <cstdio>

#include "foundation/log_output.h"

namespace {

// Other, and any value not named here, falls through to the generic text after the switch.
const char* RefusalText(ListingRefusal refusal) {
    switch (refusal) {
        case ListingRefusal::None:
            return "";
        case ListingRefusal::AccessDenied:
            return "access denied";
        case ListingRefusal::Vanished:
            return "it vanished during the scan";
        case ListingRefusal::NoOpeningName:
            return "its name has no form that opens it";
        case ListingRefusal::LinkNotEntered:
            return "a link, not entered";
        case ListingRefusal::EnteredAbove:
            return "already entered further up, not entered again";
        case ListingRefusal::TooLong:
            return "its path is too long";
        case ListingRefusal::Other:
            break;
    }
    return "it could not be read";
}

}  // namespace

bool LogRefusedFolder(const TextString& folder, ListingRefusal refusal) {
    if (refusal == ListingRefusal::None) return false;
    const bool link = refusal == ListingRefusal::LinkNotEntered;
    LogLineOfKind(link ? LogKind::SkippedLink : LogKind::Plain, "Cannot list %s: %s", folder.Text(),
                  RefusalText(refusal));
    return link;
}

bool BuildSearchPattern(const TextString& folder, char* pattern, int size) {
    // snprintf returns the length the whole pattern would take, so a result of size or more means
    // the pattern was cut and must not be searched.
    const int written = snprintf(pattern, size, "%s\\*", folder.Text());
    return written >= 0 && written < size;
}

FolderListing::FolderListing(const TextString& folder) {
    char pattern[kPatternBytes];
    if (!BuildSearchPattern(folder, pattern, sizeof pattern)) {
        refusal = ListingRefusal::TooLong;
        return;
    }
    search = FindFirstEntry(pattern, &entry);
    if (search == INVALID_HANDLE_VALUE) refusal = WhyNoSearch();
}

FolderListing::~FolderListing() {
    if (search != INVALID_HANDLE_VALUE) FindEntryClose(search);
}

bool FolderListing::Next() {
    if (search == INVALID_HANDLE_VALUE) return false;
    // FindFirstEntry already filled entry, so the first call only reports that entry.
    if (!started) {
        started = true;
        return true;
    }
    if (FindNextEntry(search, &entry)) return true;
    // Closing here and marking the handle invalid keeps the destructor from closing it twice and
    // makes later calls return false.
    FindEntryClose(search);
    search = INVALID_HANDLE_VALUE;
    return false;
}

bool FolderListing::IsSelfOrParent() const {
    const char* n = entry.cFileName;
    return n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'));
}

double FolderListing::Size() const {
    // For example, a high half of 1 and a low half of 5 give 4,294,967,301 bytes.
    return static_cast<double>(entry.nFileSizeHigh) * 4294967296.0 +
           static_cast<double>(entry.nFileSizeLow);
}

int64_t FolderListing::LastWriteTime() const {
    return static_cast<int64_t>(
        (static_cast<uint64_t>(entry.ftLastWriteTime.dwHighDateTime) << 32) |
        entry.ftLastWriteTime.dwLowDateTime);
}

bool FolderListing::IsLinkedFile(uint64_t* device, uint64_t* inode) const {
#ifdef _WIN32
    return !IsFolder() && FindEntryIdentity(search, device, inode);
#else
    if (IsFolder() || entry.linkCount <= 1) return false;
    *device = entry.device;
    *inode = entry.inode;
    return true;
#endif
}
