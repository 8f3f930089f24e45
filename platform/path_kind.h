#pragma once
// What a path names, asked the way the listing opens it: on Windows through
// the wide "\\?\" path with escapes decoded (see wide_names_win32.h), so that
// a folder the listing can read is never taken for a missing one; on the host
// through _stat64, which follows links.

enum class PathKind { Missing, File, Folder };

PathKind KindOfPath(const char* path);
