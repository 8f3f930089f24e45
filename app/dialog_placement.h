#pragma once
// Where the program's dialogs open: centred on the main window, not on the
// screen, so that they appear where the user is looking.

#include <windows.h>

// Centres the window on its owner, kept inside the work area of the owner's
// monitor; left where it is when the owner is hidden or minimised.
void CentreOnOwner(HWND window);
