#pragma once
// A folder's name as its parent's listing gave it, taken from the two paths.

#include "model/folder_node.h"

// The child's path past the parent's path and the separator JoinChildPath put
// between them. A name may hold bytes that DisplayName would split on (the
// host's escaped backslash never does), so the parent's length decides where
// the name starts; a child whose path does not begin with its parent's falls
// back to DisplayName. Points into the child's own path.
const char* NameInParent(const FolderNode& parent, const FolderNode& child);
