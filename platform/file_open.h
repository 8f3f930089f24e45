#pragma once
// Opening files by their names where the kind of file matters: a saved scan
// is read only from a regular file, and a file that replaces another is
// created under a new name of its own, never through a name that is there.
// Failures set errno (EEXIST when CreateNewFile finds the name taken).

#include <cstdio>

enum class ReadOpen {
    Opened,
    NotRegular,  // a folder, a device or a pipe: refused before any read
    Failed,      // errno says why
};

// Opens path for reading in binary mode. The open itself never waits (a pipe
// without a writer, a device), and only a regular file is kept open.
ReadOpen OpenRegularFile(const char* path, FILE** stream);

// Creates path for writing in binary mode, only when nothing by that name is
// there (a link included, dangling or not), with the permissions new files
// get (0666 less the umask on the host).
FILE* CreateNewFile(const char* path);

// Renames from to to, replacing what is there. Windows refuses the rename
// while another program holds to open: retried for up to a second.
bool ReplaceByRename(const char* from, const char* to);
