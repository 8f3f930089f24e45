#pragma once
// What changed between two scans of a tree, folder by folder. Folders are
// matched by their names below the root, whatever the two roots' paths.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/folder_node.h"

struct FolderChange {
    const FolderNode* before;  // null for a new folder
    const FolderNode* after;   // null for a folder that is gone
    double change;             // after's size minus before's, subtrees included
};

struct ScanDiff {
    // Bytes added to and taken from folders' own files; a new folder's files
    // count as added, a gone one's as taken, so grew - shrank is the root's
    // change.
    double grew = 0.0;
    double shrank = 0.0;
    int64_t newFolders = 0;  // every folder of a new subtree
    int64_t goneFolders = 0;
    // The folders whose size changed most, largest absolute change first;
    // equal changes in walk order, so a parent comes before its children.
    std::vector<FolderChange> largest;
};

// Points into both trees, which must outlive the result.
ScanDiff DiffScans(const FolderNode& before, const FolderNode& after, size_t count);

// Told of every folder of either tree, in walk order (a parent before its
// children): both sides for a folder matched by its names below the root, one
// side null for a folder on the other side only.
class FolderMatchVisitor {
public:
    virtual ~FolderMatchVisitor() = default;
    virtual void Visit(const FolderNode* before, const FolderNode* after) = 0;
};

// The matching that DiffScans makes, folder by folder.
void MatchFolders(const FolderNode& before, const FolderNode& after, FolderMatchVisitor* visitor);
