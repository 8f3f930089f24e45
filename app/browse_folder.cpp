#include "app/browse_folder.h"

#include <windows.h>
// Built on the types of <windows.h>, so after it.
#include <shlobj.h>

#include "app/app_state.h"
#include "app/dialog_placement.h"
#include "app/open_path.h"

namespace {

constexpr char kPickerTitle[] = "Pick a Directory";

int CALLBACK OnPickerMessage(HWND picker, UINT message, LPARAM, LPARAM) {
    if (message == BFFM_INITIALIZED) CentreOnOwner(picker);
    return 0;
}

}  // namespace

void BrowseAndScan(AppState& app) {
    BROWSEINFOA browse = {};
    // Owned by the main window, so that it cannot be closed under the picker.
    browse.hwndOwner = app.mainWindow;
    browse.lpszTitle = kPickerTitle;
    browse.ulFlags = BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;
    browse.lpfn = OnPickerMessage;
    LPITEMIDLIST chosen = SHBrowseForFolderA(&browse);
    if (chosen == nullptr) return;
    char path[MAX_PATH];
    const bool isFolder = SHGetPathFromIDListA(chosen, path) != FALSE;
    CoTaskMemFree(chosen);
    // The tray's Exit may have closed the program while the picker was open.
    if (!isFolder || app.closing || !app.document) return;
    ScanFolder(app, path);
}
