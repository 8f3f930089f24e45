#pragma once
// Helpers shared by the model tests.

#include <gtest/gtest.h>

#include <string>

#include "foundation/status_output.h"
#include "model/enumeration.h"
#include "model/folder_node.h"
#include "model/layout.h"
#include "model/scan_state.h"

// The status sink is program-wide: every test leaves it as it found it.
class ModelTest : public testing::Test {
protected:
    void TearDown() override { SetStatusSink(nullptr); }
};

// A scan as the program runs one: enumerate, then sort and lay out every
// folder. Returns the running total it ends with.
inline double ScanAndSort(FolderNode* root, ScanTotals* totals, double start = 0.0) {
    totals->linkedFiles.Clear();  // each scan counts a file of several names once
    totals->files.Clear();
    double runningTotal = start;
    Enumerate(*root, &runningTotal, totals);
    root->Walk(SortChildren, WalkOrder::ParentsFirst);
    return runningTotal;
}

// A refresh as the program's scan runs it: a scan of its own, in which every
// file and folder is counted again from zero.
inline void RefreshAsAScan(FolderNode* root, double* runningTotal, double position,
                           ScanTotals* totals) {
    totals->linkedFiles.Clear();
    totals->totalFiles = 0;
    totals->totalFolders = 0;
    totals->files.Clear();
    Refresh(*root, runningTotal, position, totals);
}

// The child whose DisplayName is name, or null.
inline FolderNode* ChildNamed(const FolderNode& node, const std::string& name) {
    for (int32_t i = 0; FolderNode* child = node.ChildAt(i); ++i) {
        if (name == child->DisplayName()) return child;
    }
    return nullptr;
}

// The path a scan gives a node below root: the names joined with "\" in both builds.
inline std::string ScanPath(const std::string& root, const std::string& relative) {
    std::string tail = relative;
    for (char& c : tail) c = c == '/' ? '\\' : c;
    return root + "\\" + tail;
}

// Children tile their parent's span: the first starts at the parent's
// position, each next one where the one before ends, and the folders among
// them add up to foldersSize.
inline testing::AssertionResult ChildrenTile(const FolderNode& node, bool wholeSubtree) {
    double expected = node.position;
    double folders = 0.0;
    for (int32_t i = 0; FolderNode* child = node.ChildAt(i); ++i) {
        if (child->position != expected) {
            return testing::AssertionFailure()
                   << "child " << i << " of " << node.path.Text() << " at " << child->position
                   << ", expected " << expected;
        }
        expected += child->Size();
        if (child->Kind() != NodeKind::File) folders += child->Size();
        if (wholeSubtree) {
            testing::AssertionResult inner = ChildrenTile(*child, true);
            if (!inner) return inner;
        }
    }
    if (folders != node.foldersSize) {
        return testing::AssertionFailure() << node.path.Text() << ": children add up to " << folders
                                           << ", foldersSize " << node.foldersSize;
    }
    return testing::AssertionSuccess();
}
