#pragma once
// What a running scan counts and reads besides the tree itself. The scan
// document carries these figures; the enumeration only needs them.

#include <atomic>
#include <cstdint>

#include "files/scan_files.h"
#include "model/linked_files.h"
#include "model/scan_control.h"

class SerialLending;

struct ScanTotals {
    // Byte count that stands for 100 % of the progress until a scan measures
    // the volume; 0 while no size is known.
    static constexpr double kInitialReferenceSize = 10000000.0;

    int32_t totalFiles = 0;
    int32_t totalFolders = 0;  // the scanned root itself is not counted
    int32_t linksNotEntered = 0;
    double referenceSize = kInitialReferenceSize;
    // Files of several names already counted by this scan; cleared when a
    // scan starts.
    LinkedFiles linkedFiles;
    // The scan's largest files and files by type; cleared when a scan starts.
    ScanFiles files;
    // Off only where nothing reads them: the benchmark's scan without them.
    bool keepFiles = true;
    // Offers the tree between folders of a scan on one thread; null when the
    // tree is not lent (see SerialLendingScope).
    SerialLending* serialLending = nullptr;
    // The cancel and the seams of the scans that fill these totals.
    ScanControl control;
};
