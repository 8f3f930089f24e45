#pragma once
// The File menu's saved scans: open one as the map, save the current scan,
// and compare the map with one. The menu entries ask for a file through the
// common dialogs; the functions that take a path are what they then run.
// An error of a file the user chose is shown in a message box as well: the
// status bar's text gives way to the first hover over the map.

#include <windows.h>

#include <string>

#include "saved/saved_scan.h"

struct AppState;

void OpenSavedScanFromMenu(AppState& app);
void SaveScanFromMenu(AppState& app);
void CompareWithSavedScanFromMenu(AppState& app);

// Each of these says in the status bar why it failed, and gives that text in
// error (when given); the text stays empty when there was nothing to say (closing).
// Shows the saved scan as the map.
bool OpenSavedScanFile(AppState& app, const char* file, std::string* error = nullptr);
// Writes the current scan to file (FILE.tmp, then renamed) and says so in
// the status bar.
bool SaveCurrentScan(AppState& app, const char* file, std::string* error = nullptr);
// Tints the map by each folder's growth since the saved scan.
bool CompareWithSavedScan(AppState& app, const char* file, std::string* error = nullptr);

// The name the save dialog suggests: the root's last name ("C drive" for a
// drive's root), characters that no file name may hold as "_", then the
// date: "usr 2026-12-13.vscan".
std::string SuggestedScanFileName(const char* root, const SYSTEMTIME& date);

// Whether there is a completed scan to save and no scan running.
bool CanSaveScan(AppState& app);
// Whether a whole tree (a completed scan, an opened saved scan) is shown to
// compare, and no scan is running.
bool CanCompareWithSavedScan(AppState& app);
// Greys or enables the saved-scan entries of a menu that is about to open.
void UpdateSavedScanEntries(AppState& app, HMENU menu);

// A saved scan the reader refused: the file, line and reason in the status
// bar and the log; returns the status text.
std::string ReportSavedScanRefusal(const char* file, const LoadFailure& failure);
// The status text for a saved scan the reader refused: "Cannot open
// FILE:LINE: reason", the file cut at its start to fit the status bar.
std::string SavedScanRefusal(const char* file, const LoadFailure& failure);

// The text in status part 0, and in error when given.
void SetError(std::string* error, const std::string& text);
// The error of an action on a file the user chose, in a message box owned by
// the main window; nothing for an empty text.
void ShowErrorBox(AppState& app, const std::string& text);
