/*
 * Shows the Help dialog modally over the main window, centres it on its owner at initialisation,
 * and ends it with result 1 on IDCANCEL.
 */
#include "app/help_dialog.h"

#include "app/app_state.h"
#include "app/dialog_placement.h"
#include "app/resource_ids.h"

void ShowHelpDialog(AppState& app) {
    DialogBoxParamA(app.instance, MAKEINTRESOURCEA(IDD_HELP), app.mainWindow, HelpDialogProc, 0);
}

INT_PTR CALLBACK HelpDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            CentreOnOwner(dialog);
            // Returning TRUE lets the system set the keyboard focus.
            return TRUE;
        case WM_COMMAND:
            return OnHelpCommand(dialog, LOWORD(wParam));
    }
    return FALSE;
}

// The Close button, Esc and the caption's close box all arrive as IDCANCEL.
INT_PTR OnHelpCommand(HWND dialog, int command) {
    // Every other command is reported as unhandled.
    if (command != IDCANCEL) return FALSE;
    EndDialog(dialog, 1);
    return TRUE;
}
