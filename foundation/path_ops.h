#pragma once
// Operations on path texts in Windows form. "/" and "\" are both separators
// when a path is split; ChildPath joins with "/". Nothing here normalises case
// or resolves "." and "..".

#include <cstdint>

#include "foundation/ptr_array.h"
#include "foundation/text_string.h"

// Adds the names of the folder's entries (not full paths) to the list, in
// listing order, leaving out every name that begins with "."; with
// directoriesOnly, only the entries that are folders.
void ListDirectory(const TextString& folder, StringList* list, bool directoriesOnly);

// A new path: the path, "/" unless it already ends in "/", then the name.
FilePath* ChildPath(const TextString& path, const char* name);

// Writes parent, "\\", name into full, leaving out the "\\" when the parent
// already ends in a separator (a root such as "C:\\" or "/"). The caller
// reuses full across entries, so each node's own path is then allocated once
// at its exact size.
void JoinChildPath(TextString* full, const TextString& parent, const char* name);

// A new path without the last component (and without a trailing separator
// before it), or null when the path has at most one separator.
FilePath* ParentPath(const TextString& path);

// The characters after the last separator, a trailing one not counting as the
// split point; null when there is none. Points into the path's own text.
const char* FileNamePart(const TextString& path);

bool IsDirectory(const TextString& path);

// The file's size in bytes, 0 when it cannot be read. Turns the path's
// slashes into backslashes first.
int64_t FileSize(TextString* path);

void ToBackslashes(TextString* path);

// The path a scan's root is known by: without trailing separators, so that
// "T:\\" and "T:" (or "D:\\data\\" and "D:\\data") are one root, with one
// title, one remembered size and the same fills. A path of one separator and
// the "\\\\?\\" prefix keep theirs; nothing else changes.
void TrimRootPath(TextString* path);
