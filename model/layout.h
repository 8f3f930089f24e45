#pragma once
// The order of siblings and the positions that make children tile their
// parent's span along the map axis.

#include <vector>

#include "model/folder_node.h"

// qsort comparator over node records: folders before files, then larger
// before smaller, sizes compared in single precision. Sizes equal in single
// precision compare equal, so the order is consistent for any sort routine.
int CompareNodes(const void* a, const void* b);

// Positions the children one after the other from the node's position.
void LayOutChildren(FolderNode* node);

// Room for a byte copy of a node record.
struct alignas(FolderNode) NodeRecordBytes {
    unsigned char bytes[sizeof(FolderNode)];
};

// Positions the children one after the other in the order SortChildren would
// give them, without moving a record: a finished folder of a tree that a scan
// still holds. The scratch takes byte copies of the records, which the same
// qsort sorts as it sorts the records, so ties come out as SortChildren
// leaves them on any C library.
void LayOutChildrenInSortOrder(FolderNode* node, std::vector<NodeRecordBytes>* scratch);

// Sorts the children from index first to the end, leaving the others as they are.
void SortChildRange(FolderNode* node, int32_t first);

// Walk visitor: sorts the node's children and lays them out one after the
// other from the node's position. Never stops the walk.
bool SortChildren(FolderNode* node, FolderNode* parent, int32_t depth);

// Each folder's size made the sum of what has been found below it: a partial
// tree's sums, and a parallel scan's once its threads are done.
void SumSubtree(FolderNode* node);

// Positions every node of the subtree, children in their current order: the
// layout of a tree whose order is not settled yet, which moves no record.
void LayOutSubtree(FolderNode* node);
