#pragma once
// The end of the program, from WM_CLOSE.

#include <windows.h>

// Stops the scans, serving messages until the last scan thread has ended
// (its status calls wait for this thread), then tears everything down.
void ShutdownApplication(HWND window);

// The tear-down alone, in its fixed order; also what a failed start-up made.
void ReleaseApplication(HWND window);
