#pragma once
// Filling a node's subtree from the disk, and refreshing a scanned one.

#include "foundation/ptr_array.h"
#include "model/folder_node.h"

// Offered a scan's tree while nothing changes it: between its progress
// reports a parallel scan asks LendDue, and when true stops the threads
// between folders, makes every folder's size what has been found below it,
// and calls Lend, which may let others read the tree and write positions
// until it returns. A scan on one thread (and a refresh) asks between
// folders, every so many (see SerialLending).
class TreeLender {
public:
    virtual bool LendDue() = 0;
    virtual void Lend() = 0;

protected:
    ~TreeLender() = default;
};

// Fills the node's subtree from the disk; returns its Size, or 0.0 when
// stopped by the totals' cancel. A computer root enumerates the drives.
double Enumerate(FolderNode& node, double* runningTotal, ScanTotals* totals);

// Rescans a scanned subtree in place: folders that are still there keep
// their node, new ones are enumerated, vanished ones and file nodes go.
// Adds what it lists to the totals' counts, as Enumerate does.
void Refresh(FolderNode& node, double* runningTotal, double newPosition, ScanTotals* totals);

double EnumerateFolder(FolderNode* node, double* runningTotal, ScanTotals* totals);

// One folder child per drive of the machine, each fully enumerated.
double EnumerateDrives(FolderNode* computer, double* runningTotal, ScanTotals* totals);
// The same over the given drive names.
double EnumerateDriveList(FolderNode* computer, const StringList& drives, double* runningTotal,
                          ScanTotals* totals);

// Counts the tree's files and folders (the root not counted) into the totals,
// as a full scan of the same disk would: after a refresh, which only adds to
// the totals it started from.
void RecountTotals(const FolderNode& root, ScanTotals* totals);
