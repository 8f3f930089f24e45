#include "app/commands.h"

#include "app/about_dialog.h"
#include "app/app_log.h"
#include "app/app_state.h"
#include "app/browse_folder.h"
#include "app/command_ids.h"
#include "app/drive_menu.h"
#include "app/help_dialog.h"
#include "app/largest_files_window.h"
#include "app/log_window.h"
#include "app/open_path.h"
#include "app/saved_scan_commands.h"
#include "app/settings_dialog.h"
#include "app/version.h"
#include "app/window_options.h"
#include "app/window_title.h"

namespace {

void PostClose(AppState& app) { PostMessageA(app.mainWindow, WM_CLOSE, 0, 0); }

void ShowMainWindow(AppState& app) { ShowWindow(app.mainWindow, SW_SHOWNORMAL); }

// Without a path the document scans its current root again.
void ScanAgain(AppState& app) {
    if (!app.document) return;
    app.document->StartScan(nullptr);
    ShowScannedPath(app);
}

// Esc and a posted command reach here with nothing running too: then there
// is nothing to cancel and nothing to say.
void CancelScan(AppState& app) {
    if (app.document && app.document->ScansRunning()) app.document->CancelScan();
}

// The user's default browser, through the shell; nothing is reported if none
// opens.
void OpenProductPage(AppState& app) {
    app.shellExecute(app.mainWindow, "open", VELLUMAP_PRODUCT_PAGE, nullptr, nullptr,
                     SW_SHOWNORMAL);
}

struct Command {
    int id;
    void (*run)(AppState& app);
};
constexpr Command kCommands[] = {
    {IDM_ABOUT, ShowAboutDialog},
    {IDM_EXIT, PostClose},
    {IDM_SHOW, ShowMainWindow},
    {IDM_SCAN, ScanAgain},
    {IDM_CANCEL_SCAN, CancelScan},
    {IDM_CHECK_FOR_UPDATES, OpenProductPage},
    {IDM_HELP, ShowHelpDialog},
    {IDM_BROWSE, BrowseAndScan},
    {IDM_SCAN_FOLDER, BrowseAndScan},
    {IDM_ALWAYS_ON_TOP, ToggleAlwaysOnTop},
    {IDM_MINIMIZED_MODE, ToggleMinimizedMode},
    {IDM_LARGEST_FILES, ShowLargestFilesWindow},
    {IDM_OPEN_SAVED_SCAN, OpenSavedScanFromMenu},
    {IDM_SAVE_SCAN, SaveScanFromMenu},
    {IDM_COMPARE_SAVED_SCAN, CompareWithSavedScanFromMenu},
    {IDM_SHOW_LOG, ShowLogWindow},
    {IDM_CLEAR_LOG, ClearLog},
    {IDM_WRITE_LOG, WriteLogWithDialog},
    {IDM_SETTINGS, ShowSettingsDialog},
};

const Command* FindCommand(int command) {
    for (const Command& entry : kCommands) {
        if (entry.id == command) return &entry;
    }
    return nullptr;
}

}  // namespace

bool RunCommand(AppState& app, int command) {
    const Command* entry = FindCommand(command);
    const bool drive = command >= IDM_FIRST_DRIVE && command <= IDM_LAST_DRIVE;
    if (entry == nullptr && !drive) return false;
    // The user's next action: the error line of the last one has been read.
    ClearErrorOnMap(app);
    if (entry != nullptr) {
        entry->run(app);
    } else {
        ScanDriveEntry(app, command);
    }
    return true;
}
