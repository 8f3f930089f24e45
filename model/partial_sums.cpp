#include "model/partial_sums.h"

namespace {

// Answers whether the node is finished.
bool Settle(FolderNode* node) {
    if (node->scanMark == ScanMark::Finished || node->Kind() == NodeKind::File) return true;
    bool allFinished = true;
    double folders = 0.0;
    for (int32_t i = 0; FolderNode* child = node->ChildAt(i); ++i) {
        // Shown files lie in the folder's own bytes.
        if (child->Kind() == NodeKind::File) continue;
        allFinished = Settle(child) && allFinished;
        folders += child->Size();
    }
    node->foldersSize = folders;
    if (!allFinished || node->scanMark != ScanMark::Listed) return false;
    node->scanMark = ScanMark::Finished;
    return true;
}

}  // namespace

void SettlePartialSums(FolderNode* node) { Settle(node); }
