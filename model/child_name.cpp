/*
 * Finds where a child folder's name starts inside its own path.
 */
#include "model/child_name.h"

#include <cstring>

const char* NameInParent(const FolderNode& parent, const FolderNode& child) {
    const uint32_t length = parent.path.Length();
    const char* path = child.path.Text();
    if (child.path.Length() <= length || strncmp(path, parent.path.Text(), length) != 0) {
        return child.DisplayName();
    }
    const char last = length > 0 ? parent.path.Text()[length - 1] : '\0';
    const bool joined = last != '\\' && last != '/';
    // For parent "C:\a" and child "C:\a\b", length is 4 and path[4] is '\\', so the answer is "b".
    if (joined && path[length] != '\\') return child.DisplayName();
    return path + length + (joined ? 1 : 0);
}
