// Makes the "later" scan for the --diff benchmark: reads a saved scan and
// writes it again with some folders grown or shrunk, some subtrees gone and
// some new folders, as a disk changes between two scans.
//
//   perturb-saved-scan IN OUT [SEED]

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "foundation/path_ops.h"
#include "model/layout.h"
#include "saved/saved_scan.h"
#include "scan/scan_pipeline.h"

namespace {

// Holds the single random source and the three counters shared by the whole recursive walk, so one
// seed on one input repeats the same changes in the same visit order.
struct Changes {
    std::mt19937_64 random;
    int64_t resized = 0;
    int64_t removed = 0;
    int64_t added = 0;

    // True with chance one in n, so n must not be zero; the callers pass 400, 50, 500 and 2.
    bool OneIn(uint64_t n) { return random() % n == 0; }
};

void Perturb(FolderNode* node, Changes* changes) {
    // Children are visited from last to first so that removing child i leaves the indices still to
    // visit unchanged. A removed child is never descended into.
    for (int32_t i = node->ChildCount() - 1; i >= 0; --i) {
        if (changes->OneIn(400)) {
            node->RemoveChildAt(i);
            changes->removed += 1;
        } else {
            Perturb(node->ChildAt(i), changes);
        }
    }
    if (changes->OneIn(50)) {
        // The change is from 1 to 10,000,000 bytes.
        const double amount = static_cast<double>(1 + changes->random() % 10000000);
        // Half the time the folder grows by the amount; otherwise it shrinks and is clamped at
        // zero. For example, 5,000 bytes shrunk by 8,000 becomes 0.
        node->filesSize = changes->OneIn(2)
                              ? node->filesSize + amount
                              : (node->filesSize > amount ? node->filesSize - amount : 0.0);
        changes->resized += 1;
    }
    if (changes->OneIn(500)) {
        FilePath full;
        // The running counter gives every new folder a distinct name across the run, such as
        // added-0 and added-1.
        JoinChildPath(&full, node->path, ("added-" + std::to_string(changes->added++)).c_str());
        // The folder is added after the child loop, so it is never perturbed itself, but the sum
        // below counts it.
        FolderNode* added = node->AddChild(folderTemplate);
        added->path.Assign(full.Text());
        added->fileCount = 3;
        added->filesSize = static_cast<double>(changes->random() % 1000000);
    }
    // The folder's total is recomputed from the children's Size() values after any removal, resize
    // or addition. The recursion above has already refreshed those values bottom-up.
    node->foldersSize = 0.0;
    for (int32_t i = 0; const FolderNode* child = node->ChildAt(i); ++i) {
        node->foldersSize += child->Size();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: perturb-saved-scan IN OUT [SEED]\n");
        return 2;
    }
    FolderNode root;
    ScanTotals totals;
    SavedScanSource source(argv[1], true);
    if (!RunScanPipeline(source, &root, &totals)) {
        const LoadFailure& failure = source.Failure();
        fprintf(stderr, "perturb-saved-scan: %s:%" PRId64 ": %s\n", argv[1], failure.line,
                failure.reason.c_str());
        return 1;
    }
    // The seed defaults to 1, and a non-numeric SEED reads as 0.
    Changes changes{std::mt19937_64(argc > 3 ? strtoull(argv[3], nullptr, 10) : 1)};
    Perturb(&root, &changes);
    // The children are sorted again, parents first, because their sizes changed before the tree is
    // saved.
    root.Walk(SortChildren, WalkOrder::ParentsFirst);
    std::string reason;
    if (!SaveScan(root, argv[2], &reason)) {
        fprintf(stderr, "perturb-saved-scan: %s: %s\n", argv[2], reason.c_str());
        return 1;
    }
    printf("resized=%" PRId64 " removed=%" PRId64 " added=%" PRId64 "\n", changes.resized,
           changes.removed, changes.added);
    return 0;
}
