#pragma once
// The machine's drives and the volume figures behind the progress percentage.

#include "foundation/ptr_array.h"
#include "foundation/text_string.h"

// Appends one name per logical drive, in the system's order, without the
// trailing separator ("C:", "D:").
void ListDrives(StringList* list);
// The same from drive strings in the system's form: each root ("C:\\") ended
// by a zero, the list by a second zero.
void ListDriveStrings(const char* strings, StringList* list);

// Whether the path names one of the drives that ListDrives gives ("C:",
// "C:\\" or "c:/" for the drive "C:"): the letter's case and a trailing
// separator do not count.
bool IsDriveRoot(const TextString& path);
bool IsDriveRootOf(const TextString& path, const StringList& drives);

// Bytes in use on the volume that holds the path; 0 when it cannot be asked.
double UsedSpace(const TextString& path);
