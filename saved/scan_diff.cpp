/*
 * Compares two folder trees by walking both at once: MatchFolders pairs each folder's subfolders
 * by name, recurses into each matched pair and hands a subtree found on one side only to
 * MatchOneSide, so the visitor sees every folder of either tree, parent before children. Differ is
 * that visitor: it counts new and gone folders, adds each folder's own file bytes to grew or
 * shrank, and offers every folder whose subtree size changed to a BestOf built with the count.
 * DiffScans runs the match, then Result collects the ranked folders.
 */
#include "saved/scan_diff.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/best_of.h"
#include "model/child_name.h"

namespace {

struct Ranked {
    FolderChange folder;
    // Taken from every visit, changed or not, so a parent, visited first, wins a tie with its
    // children.
    uint64_t walkIndex;
};

struct RanksBefore {
    // Largest absolute change first: a folder that shrank by 5 ranks above one that grew by 3.
    bool operator()(const Ranked& a, const Ranked& b) const {
        const double x = std::fabs(a.folder.change);
        const double y = std::fabs(b.folder.change);
        if (x != y) return x > y;
        return a.walkIndex < b.walkIndex;
    }
};

struct NamedFolder {
    const char* name;
    const FolderNode* node;
};

// The folder children by name, for matching the two sides.
std::vector<NamedFolder> FoldersByName(const FolderNode& node) {
    std::vector<NamedFolder> folders;
    folders.reserve(node.ChildCount());
    for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) {
        if (child->Kind() != NodeKind::File) folders.push_back({NameInParent(node, *child), child});
    }
    // Stable, so that equal names (which no listing gives) still pair in order.
    std::stable_sort(
        folders.begin(), folders.end(),
        [](const NamedFolder& a, const NamedFolder& b) { return strcmp(a.name, b.name) < 0; });
    return folders;
}

// A folder and all below it exist on one side only.
void MatchOneSide(const FolderNode& node, bool isNew, FolderMatchVisitor* visitor) {
    // The node goes on the side it exists on; the other side is null, so Differ counts it as new
    // or gone.
    visitor->Visit(isNew ? nullptr : &node, isNew ? &node : nullptr);
    for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) {
        if (child->Kind() != NodeKind::File) MatchOneSide(*child, isNew, visitor);
    }
}

class Differ : public FolderMatchVisitor {
public:
    explicit Differ(size_t count) : best(count, RanksBefore()) {}

    void Visit(const FolderNode* before, const FolderNode* after) override {
        if (before == nullptr) diff.newFolders += 1;
        if (after == nullptr) diff.goneFolders += 1;
        // Only the folder's own files, so each byte is counted once across the walk.
        AddOwnChange((after ? after->filesSize : 0.0) - (before ? before->filesSize : 0.0));
        // A folder on one side only changes by its whole subtree.
        const double change = (after ? after->Size() : 0.0) - (before ? before->Size() : 0.0);
        const uint64_t index = walkIndex++;
        if (change != 0.0) best.Offer({{before, after, change}, index});
    }

    ScanDiff Result() {
        for (const Ranked& ranked : best.Take()) diff.largest.push_back(ranked.folder);
        // Moves the sums out, leaving diff moved-from.
        return std::move(diff);
    }

private:
    void AddOwnChange(double change) {
        if (change > 0.0) diff.grew += change;
        if (change < 0.0) diff.shrank -= change;
    }

    ScanDiff diff;
    BestOf<Ranked, RanksBefore> best;
    uint64_t walkIndex = 0;
};

}  // namespace

ScanDiff DiffScans(const FolderNode& before, const FolderNode& after, size_t count) {
    Differ differ(count);
    MatchFolders(before, after, &differ);
    return differ.Result();
}

// Both trees at once, each folder's subfolders matched by name.
void MatchFolders(const FolderNode& before, const FolderNode& after, FolderMatchVisitor* visitor) {
    visitor->Visit(&before, &after);
    const std::vector<NamedFolder> old = FoldersByName(before);
    const std::vector<NamedFolder> now = FoldersByName(after);
    size_t i = 0;
    size_t k = 0;
    // A merge over the two name-sorted lists. With old [a, c] and now [b, c]: a is gone, b is new,
    // and the two c folders are matched and walked together. Once one list runs out, the rest of
    // the other is one-sided.
    while (i < old.size() || k < now.size()) {
        const int order = i == old.size()   ? 1
                          : k == now.size() ? -1
                                            : strcmp(old[i].name, now[k].name);
        if (order < 0) {
            MatchOneSide(*old[i++].node, false, visitor);
        } else if (order > 0) {
            MatchOneSide(*now[k++].node, true, visitor);
        } else {
            MatchFolders(*old[i++].node, *now[k++].node, visitor);
        }
    }
}
