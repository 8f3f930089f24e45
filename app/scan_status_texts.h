#pragma once
// The window's texts of a scan: the document's scans report their figures
// here, and these become the status bar's texts, the Scan/Cancel state and
// the log's lines of each scan's start and end.

#include "model/scan_observer.h"

// Shows through the program-wide status sink, so shutdown's turning that off
// silences a scan still ending. Lives as long as the program.
ScanObserver* ScanStatusTexts();
