#pragma once
// The lending of a running scan's tree to the user-interface thread, so that
// the map shows the tree as it grows. At the scan's safe points the scan
// thread lets the tree go, posts one message and waits a short while for the
// user-interface thread to lay out and paint the partial tree; then it takes
// the tree back. The user-interface thread still only tries the tree.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "model/enumeration.h"
#include "model/scan_control.h"
#include "scan/document_view.h"

using TreeLock = std::unique_lock<std::mutex>;

class TreeLending : public TreeLender, private ScanControl::Waiter {
public:
    using Clock = std::chrono::steady_clock;
    // Renewals come at most this often, and at least once a second while the
    // lends cost at most a 25th of the scan's time.
    static constexpr auto kShortestInterval = std::chrono::milliseconds(250);
    static constexpr auto kLongestInterval = std::chrono::milliseconds(1000);
    static constexpr int kIntervalsPerLend = 25;
    // How long a lend waits for the user-interface thread's renewal.
    static constexpr auto kLendWindow = std::chrono::milliseconds(50);

    // Scan thread, with the tree held: the scan's lends go through this lock,
    // and a cancel of the control ends a lend's wait for the renewal.
    void BeginScan(TreeLock* tree, ScanListener* listener, ScanControl* control);
    void EndScan();
    // Whether the scan under way lent its tree at all.
    bool LentThisScan() const { return lends > 0; }

    bool LendDue() override;
    void Lend() override;

    // User-interface thread, with the tree held. Whether the tree is a
    // running scan's partial tree, which only may be read (and positioned).
    bool Lent() const { return lent.load(std::memory_order_acquire); }
    // Takes the message's turn: true when the tree is lent for a renewal,
    // and whether it is the scan's first.
    bool TakeRenewal(bool* first);
    // The renewal is done: the scan may take the tree back.
    void Renewed();
    // The message was handled; a new lend may post again.
    void MessageHandled() { posted.store(false, std::memory_order_release); }

private:
    void CancelRaised() override;

    // Scan thread only.
    TreeLock* tree = nullptr;
    ScanControl* control = nullptr;
    ScanListener* listener = nullptr;
    Clock::time_point lastLendEnd;
    Clock::duration interval = kShortestInterval;
    int lends = 0;
    bool firstDone = false;  // user-interface side, under the tree

    // Atomics, between the two threads.
    std::atomic<bool> lent{false};
    std::atomic<bool> posted{false};

    // Under renewalMutex.
    std::mutex renewalMutex;
    std::condition_variable renewalDone;
    bool renewed = false;
};
