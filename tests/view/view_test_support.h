#pragma once
// Shared by the view tests: a document whose view paints on a recording
// surface, and trees built in memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/status_output.h"
#include "model/folder_node.h"
#include "model/layout.h"
#include "recording_surface.h"
#include "scan/disk_document.h"
#include "view/zoom_view.h"

// WM_VSCROLL request codes.
enum : int {
    kLineUp = 0,
    kLineDown = 1,
    kPageUp = 2,
    kPageDown = 3,
    kThumbPosition = 4,
    kThumbTrack = 5,
    kTop = 6,
    kBottom = 7,
    kEndScroll = 8,
};

// A folder child holding only its own files, named below its parent's path.
inline FolderNode* AddFolder(FolderNode* parent, const char* name, double filesSize) {
    FolderNode* child = parent->AddChild(folderTemplate);
    child->path.Assign((std::string(parent->path.Text()) + "\\" + name).c_str());
    child->filesSize = filesSize;
    return child;
}

// A place given in columns of the minimum width (120 pixels at 96 DPI), put
// at the same place within the view's own columns, which a shallow tree
// widens: a column's edge stays its edge.
inline int32_t InColumns(const ZoomView& view, int32_t x) {
    const int32_t minimum = view.MinimumColumnWidth();
    const int32_t depth = x >= 0 ? x / minimum : -((minimum - 1 - x) / minimum);
    const int64_t wide = view.ColumnOf(depth + 1) - view.ColumnOf(depth);
    return view.ColumnOf(depth) + static_cast<int32_t>((x - depth * minimum) * wide / minimum);
}

// The worked example: a root of 1000 bytes with A (600 at 0) and B (400 at 600).
inline FolderNode* WorkedExampleTree() {
    auto* root = new FolderNode;
    root->path.Assign("C:\\data");
    AddFolder(root, "A", 600);
    AddFolder(root, "B", 400);
    root->foldersSize = 1000;
    LayOutChildren(root);
    return root;
}

// The value rounded to a double as the view stores it; the i686 build may
// otherwise compare a test's own arithmetic at x87 register precision.
inline double Rounded(double value) {
    volatile double stored = value;
    return stored;
}

struct Visit {
    FolderNode* node;
    FolderNode* parent;
    int32_t depth;
    bool operator==(const Visit& o) const {
        return node == o.node && parent == o.parent && depth == o.depth;
    }
};

// A walk visitor that appends each visit to the list; never stops the walk.
inline auto RecordInto(std::vector<Visit>* visits) {
    return [visits](FolderNode* node, FolderNode* parent, int32_t depth) {
        visits->push_back({node, parent, depth});
        return false;
    };
}

// Every node of the tree in post order.
inline std::vector<Visit> AllNodes(FolderNode* root) {
    std::vector<Visit> visits;
    root->Walk(RecordInto(&visits), WalkOrder::ChildrenFirst);
    return visits;
}

inline FolderNode* NodeNamed(FolderNode* root, const std::string& name) {
    for (const Visit& v : AllNodes(root)) {
        if (name == v.node->DisplayName()) return v.node;
    }
    return nullptr;
}

inline uint32_t Below(std::mt19937& random, uint32_t n) { return random() % n; }

// Whole bytes with a long tail, one in eight of them zero. Integer arithmetic
// only, so the sums are exact and the same tree comes out on every platform.
inline double RandomSize(std::mt19937& random) {
    if (Below(random, 8) == 0) return 0.0;
    double size = Below(random, 1000) + 1;
    for (uint32_t e = Below(random, 10); e > 0; --e) size *= 10;
    return size;
}

// Fills the node's subtree: folders up to maxDepth below the root, and in one
// folder of four its files shown as file nodes. Sizes add up as a scan's do.
inline void GrowRandomTree(FolderNode* node, int32_t depth, int32_t maxDepth, std::mt19937& random,
                           int* budget) {
    int folders = 0;
    if (depth<maxDepth&& * budget> 0) folders = static_cast<int>(Below(random, depth == 0 ? 7 : 5));
    const int files = Below(random, 4) == 0 ? static_cast<int>(Below(random, 4)) : 0;
    for (int i = 0; i < folders; ++i) node->AddChild(folderTemplate);
    for (int i = 0; i < files; ++i) node->AddChild(fileTemplate);
    *budget -= folders;
    double folderBytes = 0.0;
    double fileBytes = 0.0;
    for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) {
        if (child->Kind() == NodeKind::File) {
            child->filesSize = RandomSize(random);
            fileBytes += child->filesSize;
        } else {
            GrowRandomTree(child, depth + 1, maxDepth, random, budget);
            folderBytes += child->Size();
        }
    }
    node->foldersSize = folderBytes;
    node->filesShown = files > 0;
    node->filesSize = files > 0 ? fileBytes : RandomSize(random);
}

// A random tree laid out as a scan lays it out, starting at position start.
inline FolderNode* RandomTree(std::mt19937& random, int32_t maxDepth, int folders,
                              double start = 0.0) {
    auto* root = new FolderNode;
    root->position = start;
    GrowRandomTree(root, 0, maxDepth, random, &folders);
    root->Walk(SortChildren, WalkOrder::ParentsFirst);
    return root;
}

// A document whose view paints on a recording surface. The status sink is
// program-wide: each test starts and ends clean.
class ViewTest : public testing::Test {
protected:
    ViewTest() {
        auto owned = std::make_unique<ZoomView>(&document);
        view = owned.get();
        document.AttachView(std::move(owned));
        view->SetSurface(&surface);
    }
    ~ViewTest() override { SetStatusSink(nullptr); }

    // A view of 300 rows on a fresh surface.
    void UseHeight300() {
        view->Resize(800, 430);
        surface = RecordingSurface();
    }

    // The worked example fitted to 300 rows: scale 0.3, top 0.
    FolderNode* UseWorkedExample() {
        document.SetRoot(WorkedExampleTree());
        view->Resize(800, 430);
        view->Fit(document.Root());
        surface = RecordingSurface();
        return document.Root();
    }

    RecordingSurface surface;  // outlives the view, which the document owns
    DiskDocument document;
    ZoomView* view = nullptr;
};
