#pragma once
// What a path names, asked the way the listing opens it: on Windows through
// the wide "\\?\" path with escapes decoded (see wide_names_win32.h), so that
// a folder the listing can read is never taken for a missing one; on the host
// through _stat64, which follows links.

// Denied: a folder on the way may not be searched, so whether anything is
// there cannot be told.
enum class PathKind { Missing, Denied, File, Folder };

PathKind KindOfPath(const char* path);
