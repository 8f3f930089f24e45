#pragma once
// The two enumerations behind FolderNode::Enumerate.

#include "foundation/ptr_array.h"
#include "model/folder_node.h"

double EnumerateFolder(FolderNode* node, double* runningTotal, ScanTotals* totals);
// Listing threads a scan uses unless told: one per processor this process
// may run on, at most eight; under Windows at least two.
int DefaultScanThreads();
// The node's subtree as Enumerate gives it, listed by that many threads;
// one thread is Enumerate itself. Reports progress from the calling thread
// at most ten times a second.
double EnumerateInParallel(FolderNode* node, int threads, double* runningTotal, ScanTotals* totals);

// One folder child per drive of the machine, each fully enumerated.
double EnumerateDrives(FolderNode* computer, double* runningTotal, ScanTotals* totals);
// The same over the given drive names.
double EnumerateDriveList(FolderNode* computer, const StringList& drives, double* runningTotal,
                          ScanTotals* totals);

// Counts the tree's files and folders (the root not counted) into the totals,
// as a full scan of the same disk would: after a refresh, which only adds to
// the totals it started from.
void RecountTotals(const FolderNode& root, ScanTotals* totals);
