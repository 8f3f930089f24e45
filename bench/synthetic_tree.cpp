#include "bench/synthetic_tree.h"

#include <cmath>
#include <vector>

#include "model/layout.h"

namespace {

constexpr int32_t kMaxDepth = 12;

// Each folder's children as one list, indexed by folder.
struct Shape {
    std::vector<int32_t> first;  // children of f are kids[first[f] .. first[f + 1])
    std::vector<int32_t> kids;
    int32_t maxDepth = 0;
};

// Each new folder goes under an earlier one chosen in proportion to its
// children plus one, which gives a few wide folders and many narrow ones;
// below the depth limit it goes under a random ancestor instead.
Shape MakeShape(int32_t folders, std::mt19937_64& random) {
    std::vector<int32_t> parent(folders, -1);
    std::vector<int32_t> depth(folders, 0);
    std::vector<int32_t> slots{0};  // each folder once, and once more per child
    slots.reserve(2 * static_cast<size_t>(folders));
    Shape shape;
    for (int32_t i = 1; i < folders; ++i) {
        int32_t p = slots[std::uniform_int_distribution<size_t>(0, slots.size() - 1)(random)];
        while (depth[p] >= kMaxDepth) {
            const int32_t up = std::uniform_int_distribution<int32_t>(1, depth[p])(random);
            for (int32_t k = 0; k < up; ++k) p = parent[p];
        }
        parent[i] = p;
        depth[i] = depth[p] + 1;
        if (depth[i] > shape.maxDepth) shape.maxDepth = depth[i];
        slots.push_back(p);
        slots.push_back(i);
    }
    shape.first.assign(static_cast<size_t>(folders) + 1, 0);
    for (int32_t i = 1; i < folders; ++i) ++shape.first[parent[i] + 1];
    for (int32_t f = 0; f < folders; ++f) shape.first[f + 1] += shape.first[f];
    shape.kids.resize(folders > 0 ? folders - 1 : 0);
    std::vector<int32_t> next(shape.first.begin(), shape.first.end() - 1);
    for (int32_t i = 1; i < folders; ++i) shape.kids[next[parent[i]]++] = i;
    return shape;
}

// A folder's own files: none in one folder of five, else a long tail.
double OwnFiles(std::mt19937_64& random) {
    if (random() % 5 == 0) return 0.0;
    return std::floor(std::pow(10.0, std::uniform_real_distribution<double>(0.0, 9.0)(random)));
}

void Fill(FolderNode* node, int32_t folder, const Shape& shape, std::mt19937_64& random) {
    const int32_t first = shape.first[folder];
    const int32_t count = shape.first[folder + 1] - first;
    for (int32_t k = 0; k < count; ++k) node->AddChild(folderTemplate);
    node->TrimChildren();
    double folders = 0.0;
    for (int32_t k = 0; k < count; ++k) {
        FolderNode* child = node->ChildAt(k);
        Fill(child, shape.kids[first + k], shape, random);
        folders += child->Size();
    }
    node->foldersSize = folders;
    node->filesSize = OwnFiles(random);
}

}  // namespace

FolderNode* BuildSyntheticTree(int32_t folders, std::mt19937_64& random, int32_t* maxDepth) {
    const Shape shape = MakeShape(folders, random);
    auto* root = new FolderNode;
    Fill(root, 0, shape, random);
    root->Walk(SortChildren, WalkOrder::ParentsFirst);
    if (maxDepth) *maxDepth = shape.maxDepth;
    return root;
}
