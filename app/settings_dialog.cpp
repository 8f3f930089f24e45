/*
 * Runs the modal Settings dialog. WM_INITDIALOG fills the thread count and the live-map box from
 * the application state. OK checks the count, stores both values into the settings and passes them
 * on to the document before closing. Cancel closes without touching anything, and an out-of-range
 * count keeps the dialog open.
 */
#include "app/settings_dialog.h"

#include <commctrl.h>

#include <cstdio>

#include "app/app_state.h"
#include "app/dialog_placement.h"
#include "app/resource_ids.h"

namespace {

INT_PTR OnSettingsInit(HWND dialog) {
    const AppState& app = *AppOfOwner(dialog);
    // The spin control steps only between the two limits, but typed text can still leave them, so
    // OK checks it again.
    SendDlgItemMessageA(dialog, IDC_SCAN_THREADS_SPIN, UDM_SETRANGE32, kFewestScanThreads,
                        kMostScanThreads);
    SetDlgItemInt(dialog, IDC_SCAN_THREADS, static_cast<UINT>(app.settings.scanThreads), FALSE);
    // Two digits are enough for the largest count, 64, so longer text cannot be typed.
    SendDlgItemMessageA(dialog, IDC_SCAN_THREADS, EM_LIMITTEXT, 2, 0);
    CheckDlgButton(dialog, IDC_LIVE_MAP, app.settings.liveMap ? BST_CHECKED : BST_UNCHECKED);
    CentreOnOwner(dialog);
    return TRUE;
}

// A count outside the range is not taken: the line below the fields says
// why, and the field is selected again for correction rather than silently
// changed.
void RefuseThreadCount(HWND dialog) {
    MessageBeep(MB_ICONWARNING);
    char reason[64];
    std::snprintf(reason, sizeof reason, "Scan threads must be a number from %d to %d.",
                  kFewestScanThreads, kMostScanThreads);
    SetDlgItemTextA(dialog, IDC_SCAN_THREADS_REASON, reason);
    HWND field = GetDlgItem(dialog, IDC_SCAN_THREADS);
    // Through the dialog, so that it also moves the default button's outline.
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
    SendMessageA(field, EM_SETSEL, 0, -1);
}

INT_PTR OnSettingsOk(HWND dialog) {
    AppState& app = *AppOfOwner(dialog);
    BOOL read = FALSE;
    const UINT threads = GetDlgItemInt(dialog, IDC_SCAN_THREADS, &read, FALSE);
    // The field is read unsigned, so an empty or non-numeric field leaves read FALSE, while 0 or
    // 99 are read but fall outside 1 to 64.
    if (!read || threads < kFewestScanThreads || threads > kMostScanThreads) {
        RefuseThreadCount(dialog);
        // TRUE without EndDialog keeps the dialog open for the user to correct the field.
        return TRUE;
    }
    app.settings.scanThreads = static_cast<int>(threads);
    app.settings.liveMap = IsDlgButtonChecked(dialog, IDC_LIVE_MAP) == BST_CHECKED;
    ApplyRunSettings(app);
    EndDialog(dialog, IDOK);
    return TRUE;
}

INT_PTR OnSettingsCommand(HWND dialog, int command) {
    switch (command) {
        case IDOK:
            return OnSettingsOk(dialog);
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

void ShowSettingsDialog(AppState& app) {
    DialogBoxParamA(app.instance, MAKEINTRESOURCEA(IDD_SETTINGS), app.mainWindow,
                    SettingsDialogProc, 0);
}

void ApplyRunSettings(AppState& app) {
    // Without a document there is nothing to hand the settings to, and they stay in app.settings.
    if (!app.document) return;
    app.document->SetScanThreads(app.settings.scanThreads);
    app.document->SetScanSettings(ScanSettings{app.settings.liveMap});
}

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return OnSettingsInit(dialog);
        case WM_COMMAND:
            return OnSettingsCommand(dialog, LOWORD(wParam));
    }
    return FALSE;
}
