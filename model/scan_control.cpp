#include "model/scan_control.h"

#include <algorithm>

void ScanControl::Cancel() {
    // Raised before the waiters are told: each looks at the flag under its
    // own lock, which it also takes to be told, so none sleeps through it.
    cancelled.store(true, std::memory_order_release);
    std::lock_guard<std::mutex> guard(waitersLock);
    for (Waiter* waiter : waiters) waiter->CancelRaised();
}

void ScanControl::Watch(Waiter* waiter) {
    std::lock_guard<std::mutex> guard(waitersLock);
    waiters.push_back(waiter);
}

void ScanControl::Unwatch(Waiter* waiter) {
    std::lock_guard<std::mutex> guard(waitersLock);
    waiters.erase(std::remove(waiters.begin(), waiters.end(), waiter), waiters.end());
}
