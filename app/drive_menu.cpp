#include "app/drive_menu.h"

#include <algorithm>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "app/open_path.h"
#include "foundation/ptr_array.h"
#include "model/drives.h"

namespace {

constexpr int kDriveIds = IDM_LAST_DRIVE - IDM_FIRST_DRIVE + 1;

}  // namespace

void AddDriveEntries(HMENU fileMenu) {
    if (fileMenu == nullptr) return;
    StringList drives;
    ListDrives(&drives);
    // Backwards at position 0, so that drive i ends at position i.
    for (int i = std::min(drives.Count(), kDriveIds) - 1; i >= 0; --i) {
        InsertMenuA(fileMenu, 0, MF_BYPOSITION | MF_STRING, IDM_FIRST_DRIVE + i,
                    drives.At(i)->Text());
    }
}

void ScanDriveEntry(AppState& app, int command) {
    HMENU fileMenu = GetSubMenu(GetMenu(app.mainWindow), 0);
    if (fileMenu == nullptr) return;
    // The entry's label is the drive's name ("D:").
    char name[MAX_PATH];
    const int length = GetMenuStringA(fileMenu, command, name, sizeof name, MF_BYCOMMAND);
    // A label that filled the buffer may have been cut: never scan a shorter path.
    if (length <= 0 || length >= static_cast<int>(sizeof name) - 1) return;
    ScanFolder(app, name);
}
