#pragma once
// The two enumerations behind FolderNode::Enumerate.

#include "foundation/ptr_array.h"
#include "model/folder_node.h"

double EnumerateFolder(FolderNode* node, double* runningTotal, ScanTotals* totals);
// One folder child per drive of the machine, each fully enumerated.
double EnumerateDrives(FolderNode* computer, double* runningTotal, ScanTotals* totals);
// The same over the given drive names.
double EnumerateDriveList(FolderNode* computer, const StringList& drives, double* runningTotal,
                          ScanTotals* totals);
