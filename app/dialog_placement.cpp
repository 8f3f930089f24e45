/*
 * Moves a window so that it is centred over its owner's window rectangle, then clamps it into the
 * work area of the owner's monitor.
 */
#include "app/dialog_placement.h"

#include <algorithm>

void CentreOnOwner(HWND window) {
    HWND owner = GetWindow(window, GW_OWNER);
    if (!owner || !IsWindowVisible(owner) || IsIconic(owner)) return;
    RECT outer = {};
    RECT ownerRect = {};
    if (!GetWindowRect(window, &outer) || !GetWindowRect(owner, &ownerRect)) return;
    const LONG width = outer.right - outer.left;
    const LONG height = outer.bottom - outer.top;
    // For example, an owner spanning 100 to 900 with a window 300 wide gives x = (100 + 900 - 300)
    // / 2 = 350.
    LONG x = (ownerRect.left + ownerRect.right - width) / 2;
    LONG y = (ownerRect.top + ownerRect.bottom - height) / 2;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
        // Its caption stays reachable even when the owner hangs off the screen.
        const RECT& work = monitor.rcWork;
        // The min comes first and the max last, so a window larger than the work area ends flush
        // with the area's left or top edge.
        x = std::max(work.left, std::min(x, work.right - width));
        y = std::max(work.top, std::min(y, work.bottom - height));
    }
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
