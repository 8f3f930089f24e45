#pragma once
// A seeded tree of folders built in memory, shaped like real disks: a few wide
// folders and many narrow ones, up to twelve levels, own files with a long
// tail of sizes. Sorted and laid out as a scan leaves it.

#include <cstdint>
#include <random>

#include "model/folder_node.h"

// The caller owns the root; maxDepth receives the deepest level.
FolderNode* BuildSyntheticTree(int32_t folders, std::mt19937_64& random, int32_t* maxDepth);
