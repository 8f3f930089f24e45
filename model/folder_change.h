#pragma once
// Bringing a scanned tree up to date after one folder's own files changed
// (a file deleted, replaced or added through the shell), without a scan:
// the folder's figures, its ancestors' sizes, the totals, the largest files
// and the types move by what changed between two listings of the folder.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text_string.h"
#include "model/folder_node.h"
#include "model/scan_state.h"

struct ListedFile {
    std::string name;
    uint64_t bytes = 0;
    int64_t modified = 0;
};

// The folder's own files as a listing gives them, by name in byte order;
// empty when the folder cannot be listed.
std::vector<ListedFile> ListOwnFiles(const TextString& folder);

// The folders from root down to the folder of that path, root first; empty
// when it is not in the tree.
std::vector<FolderNode*> FolderChain(FolderNode* root, const TextString& folder);
// The folder of that path in the tree below root, or null.
FolderNode* FindFolder(FolderNode* root, const TextString& folder);

// Applies the difference between the two listings of the folder to the tree
// and the totals, then orders and lays out the tree again (a folder showing
// its files shows the new ones). False when the folder is not in the tree.
// A file of several names is taken as counted under the name that changed.
bool ApplyFolderChange(FolderNode* root, const TextString& folder,
                       const std::vector<ListedFile>& before, const std::vector<ListedFile>& after,
                       ScanTotals* totals);
