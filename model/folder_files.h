#pragma once
// Showing and hiding one folder's own files as FileNode children.

#include "model/folder_node.h"

// Adds the folder's own files as FileNode children, sorted behind the
// folders; CollapseFiles takes them away again.
void ShowFiles(FolderNode& folder);
void CollapseFiles(FolderNode& folder);
