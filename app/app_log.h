#pragma once
// The run's log on the user-interface thread. Lines come from any thread into
// a queue that wakes the main window with kStatusTextMessage; the window then
// takes them into the log, which keeps the newest within its bound, shows them
// in the log window and can write them to a file.

#include <windows.h>
// Built on the types of <windows.h>, so after it.
#include <commdlg.h>

#include <string>

#include "foundation/log_output.h"
#include "foundation/run_log.h"

struct AppState;

class AppLog {
public:
    // Becomes the program's log sink; the main window is woken to take lines.
    explicit AppLog(HWND mainWindow);
    // No thread may write a line any more (every scan has ended).
    ~AppLog();
    AppLog(const AppLog&) = delete;
    AppLog& operator=(const AppLog&) = delete;

    // Takes the queued lines into the log and brings the log window and the
    // "Clear log window" entry up to date.
    void TakeQueuedLines();
    void Clear();
    // The "Show skipped links" switch of the log window.
    void ShowSkippedLinks(bool show);
    const RunLog& Lines() const { return log; }
    // UTF-8, through a temporary file renamed over the file once complete.
    bool WriteTo(const char* file, std::string* reason) const;

private:
    void ShowChange();

    HWND mainWindow;
    LogQueue queue;
    RunLog log;
};

// "&Write to file": asks for a file with the common Save dialog and writes the
// log there; the outcome shows in the status bar.
void WriteLogWithDialog(AppState& app);
void ClearLog(AppState& app);

// How the Save dialog is shown; tests replace it to answer it themselves.
using SaveDialogFunction = BOOL(WINAPI*)(LPOPENFILENAMEA);
extern SaveDialogFunction logSaveDialog;
