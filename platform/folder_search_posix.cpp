/*
 * Host side of the scan's listing. Searches pass straight to the host FindFirstFileA family,
 * refusals are read back from the errno it leaves, and descents move between threads by boxing a
 * FolderDescent.
 */
#include <errno.h>

#include <climits>

#include "platform/folder_descent_posix.h"
#include "platform/folder_search.h"
#include "platform/host_path.h"

struct DescentCopy {
    FolderDescent descent;
};

HANDLE FindFirstEntry(const char* pattern, WIN32_FIND_DATAA* entry) {
    return FindFirstFileA(pattern, entry);
}

BOOL FindNextEntry(HANDLE search, WIN32_FIND_DATAA* entry) { return FindNextFileA(search, entry); }

ListingRefusal WhyNoSearch() {
    // This means something only right after a failed FindFirstEntry, before anything else on the
    // thread changes errno.
    switch (errno) {
        case EACCES:
        case EPERM:
            return ListingRefusal::AccessDenied;
        case ENOENT:
        case ENOTDIR:
            return ListingRefusal::Vanished;
        case ELOOP:
            return ListingRefusal::LinkNotEntered;
        case EXDEV:
            return ListingRefusal::EnteredAbove;
        case ENAMETOOLONG:
            return ListingRefusal::TooLong;
        default:
            return ListingRefusal::Other;
    }
}

BOOL FindEntryClose(HANDLE search) { return FindClose(search); }

void StartNewDescent() { FolderDescent::ThisThread().Leave(); }

DescentCopy* CopyDescent(const char* folder) {
    // The host path that the folder's own search entered ("\*" alone is "/").
    char hostFolder[PATH_MAX] = "/";
    // An empty name stands for the search "\*", whose host folder is the root.
    if (folder[0] != '\0' && !HostPath(folder, hostFolder, sizeof hostFolder)) return nullptr;
    auto* copy = new DescentCopy{};
    // The copy shares the descent's set of entered folders rather than duplicating it.
    if (FolderDescent::ThisThread().CopyDownTo(hostFolder, &copy->descent)) return copy;
    delete copy;
    return nullptr;
}

void TakeUpDescent(const DescentCopy* copy) {
    FolderDescent& descent = FolderDescent::ThisThread();
    if (copy == nullptr) {
        descent.Leave();
    } else {
        descent.TakeUp(copy->descent);
    }
}

void FreeDescentCopy(DescentCopy* copy) { delete copy; }

unsigned long FoldersMetAgain() { return FolderDescent::MetAgain(); }
