/*
 * OfferTree settles the partial sums from the root before lending, so the lent tree shows current
 * sizes. The scope installs a lending and restores the previous one.
 */
#include "model/serial_lending.h"

#include "model/enumeration.h"
#include "model/partial_sums.h"
#include "model/scan_control.h"

void SerialLending::OfferTree() {
    if (lender == nullptr || control->Cancelled() || !lender->LendDue()) return;
    SettlePartialSums(root);
    lender->Lend();
}

SerialLendingScope::SerialLendingScope(ScanTotals* totals, SerialLending* lending)
    : totals(totals), before(totals->serialLending) {
    totals->serialLending = lending;
}

SerialLendingScope::~SerialLendingScope() { totals->serialLending = before; }
