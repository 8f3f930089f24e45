/*
 * Finds the DPI a window is drawn at. It tries GetDpiForWindow when it can be found in user32 and
 * answers, then the window context's vertical DPI, then the base DPI.
 */
#include "view/window_dpi_win32.h"

#include "view/gdi_handles_win32.h"
#include "view/pixel_scale.h"

GetDpiForWindowFunction SystemDpiForWindow() {
    // Looked up by name: linked directly, the program would not start on a
    // system without it.
    HMODULE user = GetModuleHandleA("user32.dll");
    if (!user) return nullptr;
    return reinterpret_cast<GetDpiForWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetDpiForWindow")));
}

int WindowDpi(HWND window, GetDpiForWindowFunction dpiForWindow) {
    if (dpiForWindow) {
        const UINT dpi = dpiForWindow(window);
        // A zero answer falls through to the drawing context.
        if (dpi > 0) return static_cast<int>(dpi);
    }
    const WindowContext context(window);
    const int dpi = context.Get() ? GetDeviceCaps(context.Get(), LOGPIXELSY) : 0;
    // A context that could not be got counts as zero, so gets the base DPI.
    return dpi > 0 ? dpi : PixelScale::kBaseDpi;
}

int WindowDpi(HWND window) { return WindowDpi(window, SystemDpiForWindow()); }
