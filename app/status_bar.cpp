/*
 * Creates the status bar and sets its part edges scaled to the DPI. The -1 edge passes through
 * unscaled, so the last part always stretches to the window's right edge.
 */
#include "app/status_bar.h"

#include <commctrl.h>

#include "app/resource_ids.h"

namespace {

// Right edges of the parts at 96 DPI; -1 reaches the window's right edge.
constexpr int kPartEdges[kStatusBarParts] = {400, -1};

}  // namespace

void SetStatusBarParts(HWND statusBar, const PixelScale& pixels) {
    int edges[kStatusBarParts];
    for (int i = 0; i < kStatusBarParts; ++i)
        edges[i] = kPartEdges[i] < 0 ? kPartEdges[i] : pixels(kPartEdges[i]);
    SendMessageA(statusBar, SB_SETPARTS, kStatusBarParts, reinterpret_cast<LPARAM>(edges));
}

HWND CreateStatusBar(HWND parent, const PixelScale& pixels) {
    HWND statusBar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE, nullptr, parent, IDC_STATUS_BAR);
    // On failure no parts are set and the caller gets null.
    if (!statusBar) return nullptr;
    SetStatusBarParts(statusBar, pixels);
    SendMessageA(statusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("Ready"));
    return statusBar;
}
