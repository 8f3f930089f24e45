#pragma once
// The order of siblings and the positions that make children tile their
// parent's span along the map axis.

#include "model/folder_node.h"

// qsort comparator over node records: folders before files, then larger
// before smaller, sizes compared in single precision. Sizes equal in single
// precision compare equal, so the order is consistent for any sort routine.
int CompareNodes(const void* a, const void* b);

// Positions the children one after the other from the node's position.
void LayOutChildren(FolderNode* node);

// Sorts the children from index first to the end, leaving the others as they are.
void SortChildRange(FolderNode* node, int32_t first);

// Walk visitor: sorts the node's children and lays them out one after the
// other from the node's position. Never stops the walk.
bool SortChildren(FolderNode* node, FolderNode* parent, int32_t depth);
