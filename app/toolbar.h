#pragma once
// The toolbar with its Scan and Cancel buttons and the three image lists that
// picture them in their normal, hot and disabled states.

#include <windows.h>
// Built on the types of <windows.h>, so after it.
#include <commctrl.h>

struct ToolbarImages {
    HIMAGELIST normal = nullptr;
    HIMAGELIST hot = nullptr;
    HIMAGELIST disabled = nullptr;
};

// The buttons' pictures are this many pixels square at 96 DPI.
constexpr int kToolbarImageSize = 32;

// Any list whose bitmap is missing stays empty or null; the toolbar then
// shows that state without pictures. The pictures are stretched to the
// given size.
ToolbarImages LoadToolbarImages(HINSTANCE instance, int imageSize = kToolbarImageSize);
void DestroyToolbarImages(ToolbarImages* images);

// Creates the toolbar (shown, Cancel enabled until the caller says otherwise).
HWND CreateToolbar(HWND parent, HINSTANCE instance, const ToolbarImages& images,
                   int imageSize = kToolbarImageSize);
// Gives the toolbar new image lists of the given size (a new DPI), and
// sizes it to them.
void SetToolbarImages(HWND toolbar, const ToolbarImages& images, int imageSize);

// The tooltip of a toolbar button; null for any other command.
const char* ToolbarTip(int command);
