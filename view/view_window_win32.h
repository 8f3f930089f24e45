#pragma once
// The map's child window ("ZizodizIvuVuvid") with its offscreen pictures. It
// shows a view given at creation, which must outlive it, and turns the
// window's mouse, menu and scroll-bar messages into the map commands. The
// window owns its state: every function here takes the window.

#include <windows.h>
// Built on the types of <windows.h>, so after it.
#include <shlobj.h>

#include <cstdint>

#include "foundation/text_string.h"
#include "model/node_kind.h"

class ZoomView;

// Creates the window and its drawing objects and makes them the view's
// surface; a second call for the same view and parent returns the first
// window. Null on failure (also when there is no view), with nothing left
// behind.
HWND CreateViewWindow(HWND parent, int x, int y, ZoomView* view);

// Releases the window and every drawing object; the view draws nowhere after.
// Nothing for a handle that is not a view window (any more).
void DestroyViewWindow(HWND window);

// The view the window shows; null for any other window.
ZoomView* ViewOf(HWND window);

// The view's pixel sizes and label font at a new DPI (the window was moved to
// another monitor, or the user changed the scale). The caller places the view
// again, which repaints it.
void SetViewDpi(HWND window, int dpi);

// The window's messages.
LRESULT CALLBACK ViewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Handlers of the mouse messages, on the view window's own thread.
void OnHoverMessage(HWND window, int32_t x, int32_t y);
void OnLeftClickMessage(HWND window, int32_t x, int32_t y);
// Looks whether the pointer has left the map (for its scroll bar too).
void OnPointerCheck(HWND window);
// A wheel step for the view window with the pointer at the given screen
// point, from whichever window the system gave the wheel message to; with
// atHovered (Ctrl held) about the hovered node instead.
void OnWheel(HWND window, int delta, POINT screenPoint, bool atHovered = false);
// Selects the folder under the point and opens the folder menu, or opens the
// shell's menu of the file under it. The tree is let go before either menu
// runs its modal loop.
void OnRightClick(HWND window, int32_t x, int32_t y);
// The folder menu for a folder, the shell's menu for a file, at the point.
void ShowNodeMenu(HWND window, NodeKind kind, const TextString& path, POINT screenPoint);
// The shell's menu for a file; what the chosen command changes in the file's
// folder is brought into the view (if any) and the figures when it returns.
void ShowFileShellMenu(HWND owner, ZoomView* view, const TextString& path, POINT screenPoint);
// The folder menu's entries.
void OpenContainingFolder(HWND window);
void OpenItem(HWND window);

// The view window's parts, for whoever needs to look at what it shows.
HMENU FolderMenu(HWND window);
enum class ViewPicture { Screen, Label, Map };
HDC ViewPictureContext(HWND window, ViewPicture picture);

// A shell call of ShellExecuteA's form (the app's "Check for updates").
using ShellExecuteFunction = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);

// The shell call behind "Open" and "Open Containing Folder": ShellExecuteW,
// given the path as WideShellPath makes it, unless replaced, as tests do to
// see what would be opened.
using WideShellExecuteFunction = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
void SetShellExecute(HWND window, WideShellExecuteFunction function);

// The shell call behind "Open Containing Folder": SHOpenFolderAndSelectItems,
// given the list of the one item to select (and no others), unless replaced,
// as tests do. When it fails the containing folder is explored instead.
using OpenFolderAndSelectFunction = HRESULT(WINAPI*)(PCIDLIST_ABSOLUTE, UINT, PCUITEMID_CHILD_ARRAY,
                                                     DWORD);
void SetOpenFolderAndSelect(HWND window, OpenFolderAndSelectFunction function);
