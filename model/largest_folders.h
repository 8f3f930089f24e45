#pragma once
// The largest folders of a scanned tree by subtree size.

#include <cstddef>
#include <vector>

#include "model/folder_node.h"

// The count largest folders below root (root itself left out, its size being
// the whole), largest first; equal sizes in walk order, parents first.
std::vector<const FolderNode*> LargestFolders(const FolderNode& root, size_t count);
