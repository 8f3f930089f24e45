#include "platform/folder_descent_posix.h"
#include "platform/folder_search.h"

HANDLE FindFirstEntry(const char* pattern, WIN32_FIND_DATAA* entry) {
    return FindFirstFileA(pattern, entry);
}

BOOL FindNextEntry(HANDLE search, WIN32_FIND_DATAA* entry) { return FindNextFileA(search, entry); }

BOOL FindEntryClose(HANDLE search) { return FindClose(search); }

void StartNewDescent() { FolderDescent::ThisThread().Leave(); }
