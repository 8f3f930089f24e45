#pragma once
// "&Settings...": the scan threads and whether a scan offers a live map, kept
// for this run only (the program writes no settings anywhere).

#include <windows.h>

struct AppState;

// The fewest and most listing threads a scan may be given.
constexpr int kFewestScanThreads = 1;
constexpr int kMostScanThreads = 64;

// The run's settings; the document takes them for the scans it starts.
struct RunSettings {
    int scanThreads = 0;  // 0 until start-up fills in the parallel scan's own choice
    bool liveMap = true;
};

void ShowSettingsDialog(AppState& app);
// Hands the settings to the document's next scans.
void ApplyRunSettings(AppState& app);

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
