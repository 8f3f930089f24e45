/*
 * Keeps the AppState pointer in the main window's user data: KeepAppState stores it during
 * WM_NCCREATE and AppOf reads it back.
 */
#include "app/app_state.h"

#include "app/main_window.h"

AppState* AppOf(HWND mainWindow) {
    // Only the main window's class keeps the state in its user data.
    char className[sizeof kMainWindowClass + 1] = {};
    if (!mainWindow || !GetClassNameA(mainWindow, className, sizeof className) ||
        lstrcmpA(className, kMainWindowClass) != 0)
        return nullptr;
    return reinterpret_cast<AppState*>(GetWindowLongPtrA(mainWindow, GWLP_USERDATA));
}

AppState* AppOfOwner(HWND owned) { return AppOf(GetWindow(owned, GW_OWNER)); }

void KeepAppState(HWND mainWindow, LPARAM createStruct) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(createStruct);
    SetWindowLongPtrA(mainWindow, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(create->lpCreateParams));
}
