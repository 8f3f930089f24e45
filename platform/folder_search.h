#pragma once
// The folder listing that the scan reads: FindFirstEntry, FindNextEntry and
// FindEntryClose, shaped like FindFirstFileA and its companions.
//
// On the host they are the host's FindFirstFileA and companions (see
// file_search.h). On Windows they list with the wide calls, so that names
// outside the ANSI code page and paths longer than MAX_PATH are read, and hand
// each name up in the ANSI code page (UTF-8 where the manifest is honoured)
// only as a text that names the same entry again and no other:
//  - a Windows name that converts back exactly is given as it is; otherwise
//    its short name when opening that gives the listed entry's own file id;
//    otherwise the name with each character that has no exact form or that
//    no Windows name holds written "<hhhh>" (no Windows name holds a '<'),
//    which the search turns back; and when even that does not fit, a
//    text ending in "<?>", which no search accepts, so that such a folder
//    reads as empty and is never taken for another one;
//  - a folder that is a link, junction or mount point is listed as a folder
//    but reads as empty, and so does a folder that is already being listed
//    further up the same descent (a loop the file system itself makes);
//  - sizes always come from the listing, and each file's identity too, since
//    the listing does not tell files of several names (hard links, and under
//    Wine symbolic links to files) from others;
//  - where the file system refuses to list by file id (some network
//    redirectors), the folder is listed by the entries' full information,
//    else by a search with a name pattern; such files have no identity and
//    are each counted.

#include "platform/file_search.h"

HANDLE FindFirstEntry(const char* pattern, WIN32_FIND_DATAA* entry);
// Ends the descent this thread's searches were in, so that the next folder
// searched starts one even when it lies below the last: a root the user
// names is opened through a link (on the host) and checked against nothing
// that an earlier scan entered.
void StartNewDescent();
BOOL FindNextEntry(HANDLE search, WIN32_FIND_DATAA* entry);

// Why a folder gave no search: what the run's log tells the user.
enum class ListingRefusal {
    None,  // it was listed, or it lists nothing at all
    AccessDenied,
    Vanished,        // gone (or no longer a folder) since its parent was listed
    NoOpeningName,   // its name has no form in the code page that opens it again
    LinkNotEntered,  // a link, junction or mount point below the scanned folder
    EnteredAbove,    // the same folder already entered further up (a loop)
    TooLong,         // its path does not fit
    Other,
};
// Why this thread's last FindFirstEntry gave no search; asked right after it.
ListingRefusal WhyNoSearch();

// The part of this thread's descent from its start down to a folder it has
// entered and not left (a folder is named as the scan names it), for another
// thread to take up: a subfolder of that folder then lists on the other
// thread as it would here, below the same folders, its parent's links known.
// This is how a scan's listing threads share out one descent. Null when the
// folder is not on this thread's descent (too deep to be watched, say).
struct DescentCopy;
DescentCopy* CopyDescent(const char* folder);
// Continues the copied descent on this thread; null starts a new one.
void TakeUpDescent(const DescentCopy* copy);
void FreeDescentCopy(DescentCopy* copy);
// How many folders the descents of this process have refused since it began
// because a descent had entered them already through another mount (a bind
// mount beside them, on the host). Which of the two a scan enters depends on
// the order its folders are listed in.
unsigned long FoldersMetAgain();
BOOL FindEntryClose(HANDLE search);

#ifdef _WIN32
#include <cstdint>
// Which file the entry that the search gave last is: false when the system
// does not say.
bool FindEntryIdentity(HANDLE search, uint64_t* device, uint64_t* inode);

// The call that reads a folder's entries by information class:
// GetFileInformationByHandleEx unless a test plays a file system that refuses
// some classes (null restores it).
using DirectoryInfoFunction = BOOL(WINAPI*)(HANDLE, FILE_INFO_BY_HANDLE_CLASS, LPVOID, DWORD);
void SetDirectoryInfoFunction(DirectoryInfoFunction function);
#endif
