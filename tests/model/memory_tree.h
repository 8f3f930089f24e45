#pragma once
// Trees built in memory, for the tests that need no disk: folders joined
// below their parent as a scan joins them, sizes summed and laid out as a
// scan leaves them, children in the order given.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/path_ops.h"
#include "model/folder_node.h"
#include "model/layout.h"

struct TreeRow {
    int depth;
    std::string name;  // "" for the root
    int32_t files;
    double bytes;  // the folder's own files
};

inline double SumSizes(FolderNode* node) {
    node->foldersSize = 0.0;
    for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) {
        node->foldersSize += SumSizes(child);
    }
    return node->Size();
}

inline bool LayOutVisitor(FolderNode* node, FolderNode*, int32_t) {
    LayOutChildren(node);
    return false;
}

// Rows in walk order, the root's first at depth 0.
inline void BuildTree(FolderNode* root, const std::string& rootPath,
                      const std::vector<TreeRow>& rows) {
    std::vector<FolderNode*> open;
    FilePath full;
    for (const TreeRow& row : rows) {
        FolderNode* node = root;
        if (row.depth == 0) {
            root->path.Assign(rootPath.c_str());
        } else {
            open.resize(row.depth);
            JoinChildPath(&full, open.back()->path, row.name.c_str());
            node = open.back()->AddChild(folderTemplate);
            node->path.Assign(full.Text());
        }
        node->fileCount = row.files;
        node->filesSize = row.bytes;
        open.push_back(node);
    }
    SumSizes(root);
    root->Walk(LayOutVisitor, WalkOrder::ParentsFirst);
}

// Every figure, every path byte and the order of every folder's children.
inline testing::AssertionResult SameTree(const FolderNode& a, const FolderNode& b) {
    const std::string path = a.path.Text();
    if (path != b.path.Text()) {
        return testing::AssertionFailure() << "path " << path << " against " << b.path.Text();
    }
    if (a.fileCount != b.fileCount || a.filesSize != b.filesSize ||
        a.foldersSize != b.foldersSize || a.position != b.position ||
        a.ChildCount() != b.ChildCount() || a.Kind() != b.Kind()) {
        return testing::AssertionFailure()
               << path << ": files " << a.fileCount << "/" << b.fileCount << ", bytes "
               << a.filesSize << "/" << b.filesSize << ", below " << a.foldersSize << "/"
               << b.foldersSize << ", position " << a.position << "/" << b.position << ", children "
               << a.ChildCount() << "/" << b.ChildCount();
    }
    for (int32_t i = 0; i < a.ChildCount(); ++i) {
        testing::AssertionResult same = SameTree(*a.ChildAt(i), *b.ChildAt(i));
        if (!same) return same;
    }
    return testing::AssertionSuccess();
}
