#pragma once
// The DPI a window is drawn at.

#include <windows.h>

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

// GetDpiForWindow where the system has it (Windows 10 1607 and later, Wine),
// else the vertical DPI of the window's drawing context; 96 when neither answers.
int WindowDpi(HWND window);
// The same with the given function in place of GetDpiForWindow; null for a
// system without it.
int WindowDpi(HWND window, GetDpiForWindowFunction dpiForWindow);
// GetDpiForWindow of the running system, or null.
GetDpiForWindowFunction SystemDpiForWindow();
