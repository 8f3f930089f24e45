#pragma once
// The largest files and types of a parallel scan follow the bytes of its
// linked files. A listing thread counts a linked file's first name as any
// file, keeping only its type's key (in the file's slot of SharedLinkedFiles)
// and, when it entered the thread's largest files, its path; when the
// settling moves the bytes to another name, the type's bytes and the largest
// files' entry move with them. No name is kept per file.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/file_types.h"
#include "files/scan_files.h"
#include "foundation/text_string.h"
#include "listing/shared_linked_files.h"
#include "model/linked_files.h"

// A linked file counted first by a thread that entered its largest files.
struct LinkedPath {
    FileIdentity file;
    TextString path;
};

// What one listing thread kept of its files, as the settling reads it.
struct ThreadFiles {
    const FileTypes* types;
    const std::vector<LinkedPath>* largestLinked;
};

// A type key of thread worker's FileTypes, as Count takes it; kNoLinkedType
// when it does not fit (the bytes then stay with the first name's type).
constexpr uint32_t kNoLinkedType = 0xFFFFFFFFu;
uint32_t LinkedTypeKey(size_t worker, FileTypes::Key key);

// Moves the types' bytes and the largest files' entries of the recounted
// files to the names that count them now. files holds every thread's part.
void SettleLinkedNames(const std::vector<Recount>& recounts,
                       const std::vector<LaterSighting>& later,
                       const std::vector<ThreadFiles>& threads, ScanFiles* files);
