#pragma once
// The File menu's saved scans: open one as the map, save the current scan,
// and compare the map with one. The menu entries ask for a file through the
// common dialogs; the functions that take a path are what they then run.

#include <windows.h>

#include <string>

#include "model/saved_scan.h"

void OpenSavedScanFromMenu();
void SaveScanFromMenu();
void CompareWithSavedScanFromMenu();

// Shows the saved scan as the map, or says in the status bar why not.
void OpenSavedScanFile(const char* file);
// Writes the current scan to file (FILE.tmp, then renamed) and says so in
// the status bar; false, with the reason there, when it could not.
bool SaveCurrentScan(const char* file);
// Tints the map by each folder's growth since the saved scan.
bool CompareWithSavedScan(const char* file);

// The name the save dialog suggests: the root's last name ("C drive" for a
// drive's root), characters that no file name may hold as "_", then the
// date: "usr 2026-12-13.vscan".
std::string SuggestedScanFileName(const char* root, const SYSTEMTIME& date);

// Whether there is a completed scan to save and no scan running.
bool CanSaveScan();
// Greys or enables the saved-scan entries of a menu that is about to open.
void UpdateSavedScanEntries(HMENU menu);

// A saved scan the reader refused: the file, line and reason in the status
// bar and the log.
void ReportSavedScanRefusal(const char* file, const LoadFailure& failure);
// The status text for a saved scan the reader refused: "Cannot open
// FILE:LINE: reason", the file cut at its start to fit the status bar.
std::string SavedScanRefusal(const char* file, const LoadFailure& failure);
