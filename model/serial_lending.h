#pragma once
// Lends of the tree during a scan on one thread (and a refresh), which has no
// other thread to stop: the scan offers the tree between folders.

#include <cstdint>

class FolderNode;
class TreeLender;

class SerialLending {
public:
    // The root is the node the scan settles from; a null lender never lends.
    SerialLending(TreeLender* lender, FolderNode* root) : lender(lender), root(root) {}

    // Between folders: every so many folders asks the lender whether a lend
    // is due, and if so settles the sums and lends. Costs a count otherwise.
    void SafePoint() {
        if (++sinceLook < kFoldersPerLook) return;
        sinceLook = 0;
        OfferTree();
    }

private:
    // A folder lists in some microseconds at best: a clock read per folder
    // would be a measurable part of a warm scan.
    static constexpr uint32_t kFoldersPerLook = 64;

    void OfferTree();

    TreeLender* lender;
    FolderNode* root;
    uint32_t sinceLook = 0;
};

// Sets the scan totals' serial lending for the scope, and restores the one
// before it.
struct ScanTotals;
class SerialLendingScope {
public:
    SerialLendingScope(ScanTotals* totals, SerialLending* lending);
    ~SerialLendingScope();
    SerialLendingScope(const SerialLendingScope&) = delete;
    SerialLendingScope& operator=(const SerialLendingScope&) = delete;

private:
    ScanTotals* totals;
    SerialLending* before;
};
