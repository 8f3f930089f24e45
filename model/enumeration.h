#pragma once
// The two enumerations behind FolderNode::Enumerate.

#include "model/folder_node.h"

double EnumerateFolder(FolderNode* node, double* runningTotal, ScanTotals* totals);
double EnumerateDrives(FolderNode* computer, double* runningTotal, ScanTotals* totals);
