#include "app/status_bar.h"

#include <commctrl.h>

#include "app/resource_ids.h"

namespace {

// Right edges of the parts; -1 reaches the window's right edge.
constexpr int kPartEdges[kStatusBarParts] = {400, -1};

}  // namespace

HWND CreateStatusBar(HWND parent) {
    HWND statusBar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE, nullptr, parent, IDC_STATUS_BAR);
    if (!statusBar) return nullptr;
    SendMessageA(statusBar, SB_SETPARTS, kStatusBarParts, reinterpret_cast<LPARAM>(kPartEdges));
    SendMessageA(statusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("Ready"));
    return statusBar;
}
