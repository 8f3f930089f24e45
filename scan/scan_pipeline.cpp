#include "scan/scan_pipeline.h"

#include "listing/parallel_enumerate.h"
#include "model/layout.h"
#include "model/serial_lending.h"

namespace {

// After a cancel a folder's sums miss the part of the child that was being
// enumerated (also inside a folder that a refresh found new); summing again
// from the children keeps every child inside its parent's span, so the
// partial map is drawn and hit-tested like a whole one.
bool SettleSums(FolderNode* node, FolderNode*, int32_t) {
    double folders = 0.0;
    for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) {
        if (child->Kind() != NodeKind::File) folders += child->Size();
    }
    node->foldersSize = folders;
    return false;
}

}  // namespace

bool FolderListingSource::Fill(FolderNode* root, ScanTotals* totals) {
    double runningTotal = 0.0;
    EnumerateInParallel(root, threads, &runningTotal, totals, lender);
    return true;
}

bool RelistingSource::Fill(FolderNode* root, ScanTotals* totals) {
    double runningTotal = 0.0;
    // Until its first lend the window keeps the previous picture.
    SerialLending serial(lender, root, &totals->control);
    const SerialLendingScope scope(totals, lender ? &serial : nullptr);
    Refresh(*root, &runningTotal, 0.0, totals);
    RecountTotals(*root, totals);
    return true;
}

bool SavedScanSource::Fill(FolderNode* root, ScanTotals* totals) {
    return LoadScan(file, root, totals, &failure, &savedTime);
}

void FinishTree(FolderNode* root, ScanTotals* totals, bool ordered) {
    if (totals->control.Cancelled()) root->Walk(SettleSums, WalkOrder::ChildrenFirst);
    if (!ordered) root->Walk(SortChildren, WalkOrder::ParentsFirst);
    totals->linkedFiles.Clear();  // kept only while scanning
}

bool RunScanPipeline(TreeSource& source, FolderNode* root, ScanTotals* totals,
                     const std::function<void()>& filled) {
    if (!source.Fill(root, totals)) return false;
    if (filled) filled();
    FinishTree(root, totals, source.Ordered());
    return true;
}
