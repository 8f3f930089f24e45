/*
 * Offers every folder of the subtree, files skipped, to a BestOf of the given count under
 * RanksBefore. Each entry carries its index in a parents-first walk, which breaks ties between
 * equal sizes.
 */
#include "model/largest_folders.h"

#include <cstdint>

#include "foundation/best_of.h"

namespace {

struct Ranked {
    const FolderNode* folder;
    uint64_t walkIndex;
};

struct RanksBefore {
    bool operator()(const Ranked& a, const Ranked& b) const {
        if (a.folder->Size() != b.folder->Size()) return a.folder->Size() > b.folder->Size();
        return a.walkIndex < b.walkIndex;
    }
};

void OfferSubtree(const FolderNode& node, BestOf<Ranked, RanksBefore>* best, uint64_t* walkIndex) {
    for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) {
        if (child->Kind() == NodeKind::File) continue;
        // The index is taken before the recursion, so a parent always gets a smaller index than
        // any folder below it.
        best->Offer({child, (*walkIndex)++});
        OfferSubtree(*child, best, walkIndex);
    }
}

}  // namespace

std::vector<const FolderNode*> LargestFolders(const FolderNode& root, size_t count) {
    BestOf<Ranked, RanksBefore> best(count, RanksBefore());
    uint64_t walkIndex = 0;
    OfferSubtree(root, &best, &walkIndex);
    std::vector<const FolderNode*> largest;
    for (const Ranked& ranked : best.Take()) largest.push_back(ranked.folder);
    return largest;
}
