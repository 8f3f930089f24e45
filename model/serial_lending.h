#pragma once
// Lends of the tree during a scan on one thread (and a refresh), which has no
// other thread to stop: the scan offers the tree between folders.

#include <cstdint>

class FolderNode;
class ScanControl;
class TreeLender;

class SerialLending {
public:
    // The root is the node the scan settles from; a null lender never lends,
    // nor does a cancelled scan.
    SerialLending(TreeLender* lender, FolderNode* root, const ScanControl* control)
        : lender(lender), root(root), control(control) {}

    // Between folders: every so many folders asks the lender whether a lend
    // is due, and if so settles the sums and lends. Costs a count otherwise.
    void SafePoint() {
        if (++sinceLook < kFoldersPerLook) return;
        sinceLook = 0;
        OfferTree();
    }

private:
    // A clock read every few folders is lost beside the listing and the
    // progress text of each, and a slow tree of few folders still lends.
    static constexpr uint32_t kFoldersPerLook = 8;

    void OfferTree();

    TreeLender* lender;
    FolderNode* root;
    const ScanControl* control;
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
