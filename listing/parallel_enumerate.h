#pragma once
// A node's subtree listed by several threads at once.

#include "model/enumeration.h"
#include "model/folder_node.h"

// Listing threads a scan uses unless told: one per processor this process
// may run on, at most eight.
int DefaultScanThreads();
// The node's subtree as Enumerate gives it, listed by that many threads;
// one thread is Enumerate itself. Reports progress from the calling thread
// at most ten times a second.
// A lender, when given, is offered the tree as it grows.
double EnumerateInParallel(FolderNode* node, int threads, double* runningTotal, ScanTotals* totals,
                           TreeLender* lender = nullptr);
