/*
 * Compares two scans of a tree. Differ walks both sides at once, pairing folder children by name
 * and recursing into each pair. A folder found on one side only is counted as new or gone, with
 * everything below it. Own-file growth and shrinkage are summed as it goes. The largest changes in
 * subtree size are kept in a BestOf that ranks them by absolute change. DiffScans runs the walk
 * from the two roots and then takes the result.
 */
#include "model/scan_diff.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/best_of.h"
#include "model/child_name.h"

namespace {

struct Ranked {
    FolderChange folder;
    uint64_t walkIndex;
};

struct RanksBefore {
    bool operator()(const Ranked& a, const Ranked& b) const {
        const double x = std::fabs(a.folder.change);
        const double y = std::fabs(b.folder.change);
        // Larger absolute change ranks first, whatever its sign. On a tie, walk order decides, so
        // +5 and -5 rank by which folder was offered first.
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
    // The loop ends at the first null ChildAt.
    for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) {
        if (child->Kind() != NodeKind::File) folders.push_back({NameInParent(node, *child), child});
    }
    // Stable, so that equal names (which no listing gives) still pair in order.
    std::stable_sort(
        folders.begin(), folders.end(),
        [](const NamedFolder& a, const NamedFolder& b) { return strcmp(a.name, b.name) < 0; });
    return folders;
}

class Differ {
public:
    explicit Differ(size_t count) : best(count, RanksBefore()) {}

    void Both(const FolderNode& before, const FolderNode& after) {
        // Only the folder's own files count toward grew and shrank here. Subfolders add theirs as
        // the walk reaches them, so no byte is counted twice.
        AddOwnChange(after.filesSize - before.filesSize);
        Offer(&before, &after, after.Size() - before.Size());
        const std::vector<NamedFolder> old = FoldersByName(before);
        const std::vector<NamedFolder> now = FoldersByName(after);
        size_t i = 0;
        size_t k = 0;
        // Both lists are sorted by name, so a merge pairs them, and an exhausted side makes the
        // rest of the other one-sided. For example, old {a, c} and now {b, c} give a gone, b new,
        // and c compared.
        while (i < old.size() || k < now.size()) {
            const int order = i == old.size()   ? 1
                              : k == now.size() ? -1
                                                : strcmp(old[i].name, now[k].name);
            if (order < 0) {
                OneSide(*old[i++].node, false);
            } else if (order > 0) {
                OneSide(*now[k++].node, true);
            } else {
                Both(*old[i++].node, *now[k++].node);
            }
        }
    }

    ScanDiff Result() {
        for (const Ranked& ranked : best.Take()) diff.largest.push_back(ranked.folder);
        return std::move(diff);
    }

private:
    // A folder and all below it exist on one side only.
    void OneSide(const FolderNode& node, bool isNew) {
        (isNew ? diff.newFolders : diff.goneFolders) += 1;
        AddOwnChange(isNew ? node.filesSize : -node.filesSize);
        // A gone folder is offered as -Size with no after node. A new folder is offered as +Size
        // with no before node.
        Offer(isNew ? nullptr : &node, isNew ? &node : nullptr, isNew ? node.Size() : -node.Size());
        for (int32_t i = 0; const FolderNode* child = node.ChildAt(i); ++i) {
            if (child->Kind() != NodeKind::File) OneSide(*child, isNew);
        }
    }

    void AddOwnChange(double change) {
        if (change > 0.0) diff.grew += change;
        if (change < 0.0) diff.shrank -= change;
    }

    void Offer(const FolderNode* before, const FolderNode* after, double change) {
        // Every folder visited takes an index, unchanged ones too, so ties follow the pre-order
        // walk.
        const uint64_t index = walkIndex++;
        if (change != 0.0) best.Offer({{before, after, change}, index});
    }

    ScanDiff diff;
    BestOf<Ranked, RanksBefore> best;
    uint64_t walkIndex = 0;
};

}  // namespace

ScanDiff DiffScans(const FolderNode& before, const FolderNode& after, size_t count) {
    Differ differ(count);
    differ.Both(before, after);
    return differ.Result();
}
