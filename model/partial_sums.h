#pragma once
// The sums of a tree that a scan is still filling: each folder's size made
// what has been found below it, for a lend of the tree (see TreeLender).

#include "model/folder_node.h"

// Called by a scan once the node's own listing is complete.
inline void MarkListed(FolderNode* node) { node->scanMark = ScanMark::Listed; }

// Makes every folder's size the sum of what has been found below it, as
// SumSubtree does, but sums each subtree only until it is finished: a listed
// folder whose children are all finished is marked finished and keeps its
// sums from then on, so a lend sums only along the folders still in progress.
// File nodes (shown files) are the folder's own bytes and count as finished.
// Only for a tree whose marks the scan keeps (MarkListed), while no listing
// is under way.
void SettlePartialSums(FolderNode* node);
