#pragma once
// The status texts of a scan, made from its figures. Pure formatting, no
// window: the program's scan observer shows them, and a test can check each
// figure's text here.

#include <cstdint>

#include "foundation/status_output.h"

// The scan's progress as a whole percentage of the reference size: 0 when
// there is no positive reference, saturated rather than overflowing.
int ProgressPercent(double runningTotal, double referenceSize);

// The highest percentage a progress text shows.
constexpr int kMostPercentBeforeTheEnd = 99;


// " 12%   Files: 1,234   Directories: 56", or without a reference size the
// bytes found so far: " 1.96 mb   Files: ...".
void ProgressStatusText(StatusText& text, double bytes, double referenceSize, int32_t files,
                        int32_t folders);
// " 100%   Files: 1,234   Directories: 56".
void CompletionStatusText(StatusText& text, int32_t files, int32_t folders);

// "Files: 1,234   Directories: 56": a tree's totals while no scan runs.
void FiguresStatusText(StatusText& text, int32_t files, int32_t folders);
// The totals and their change since the scan compared with, after three
// spaces even when there is none: "Files: 3   Directories: 2   +1.00 kb".
void FiguresWithChangeStatusText(StatusText& text, int32_t files, int32_t folders,
                                 const char* change);
// The item under the pointer, its figures ungrouped as they always were:
// "Files=3     Directories=2    Size=1.96 mb", then "   " and its change if any.
void ItemFiguresStatusText(StatusText& text, int32_t files, int32_t folders, double bytes,
                           const char* change);

extern const char kScanCancelledText[];

// The log's lines of a scan, cut visibly at the text's bound as every log
// line is. Its start: "Scan of D:\data started on 4 threads", or for a relisting
// of the tree it has "Scan of D:\data started (again, on 1 thread)".
void ScanStartLogText(StatusText& text, const char* path, bool again, int threads);
// Its end: "Scan of D:\data completed after 1.2 s: 1,234 files, 56 folders,
// 1.96 mb", and ", 3 links not entered" when it passed any by.
void ScanEndLogText(StatusText& text, const char* path, bool complete, double seconds,
                    int32_t files, int32_t folders, double bytes, int32_t linksNotEntered);
