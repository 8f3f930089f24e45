#pragma once
// Every scan takes one way from its source to a finished tree: the source
// fills the tree and the totals' counts, then the tree is sorted and laid
// out and the totals keep only what outlives the scan. The document's scans,
// vellumap-scan, a saved scan opened in the window and the benchmarks all go
// this way; a new kind of source is one more TreeSource.

#include <functional>
#include <string>

#include "model/enumeration.h"
#include "model/folder_node.h"
#include "model/scan_state.h"
#include "saved/saved_scan.h"

class TreeSource {
public:
    virtual ~TreeSource() = default;
    // Fills the root, blank but for the path of a source that reads the
    // disk, and the totals' counts and files; false when there is no tree.
    virtual bool Fill(FolderNode* root, ScanTotals* totals) = 0;
    // Whether the tree comes in the map's order and layout already.
    virtual bool Ordered() const { return false; }
};

// The disk below the root's path, listed by that many threads (one: the
// scan on one thread); a lender, when given, is offered the tree as it grows.
class FolderListingSource final : public TreeSource {
public:
    explicit FolderListingSource(int threads, TreeLender* lender = nullptr)
        : threads(threads), lender(lender) {}
    bool Fill(FolderNode* root, ScanTotals* totals) override;

private:
    int threads;
    TreeLender* lender;
};

// A scanned tree listed again in place (see Refresh), on one thread, its
// counts then taken from the tree as a new scan would count them.
class RelistingSource final : public TreeSource {
public:
    explicit RelistingSource(TreeLender* lender = nullptr) : lender(lender) {}
    bool Fill(FolderNode* root, ScanTotals* totals) override;

private:
    TreeLender* lender;
};

// A saved scan read back whole; its reader lays it out in the file's order.
class SavedScanSource final : public TreeSource {
public:
    // inFileOrder: the tree is left in the order the file gives, as
    // vellumap-scan reports it, rather than sorted as the map shows it.
    explicit SavedScanSource(const char* file, bool inFileOrder = false)
        : file(file), inFileOrder(inFileOrder) {}
    bool Fill(FolderNode* root, ScanTotals* totals) override;
    bool Ordered() const override { return inFileOrder; }

    const LoadFailure& Failure() const { return failure; }
    // The header's time as the file gives it.
    const std::string& SavedTime() const { return savedTime; }

private:
    const char* file;
    bool inFileOrder;
    LoadFailure failure;
    std::string savedTime;
};

// The steps after the source: a cancelled scan's sums settled, the tree
// sorted and laid out, the scan's linked files forgotten.
void FinishTree(FolderNode* root, ScanTotals* totals, bool ordered = false);

// Source, then FinishTree; false, with the root blank, when the source has
// no tree. filled, when given, runs between the two: the last moment before
// the sort moves the tree's records.
bool RunScanPipeline(TreeSource& source, FolderNode* root, ScanTotals* totals,
                     const std::function<void()>& filled = nullptr);
