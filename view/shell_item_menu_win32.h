#pragma once
// The Windows shell's own context menu for files: binds the paths to their
// parent folder and relative item ids, lets the shell fill a popup menu,
// tracks it, forwards the menu's drawing messages to the shell meanwhile, and
// has the shell carry out the chosen entry.

#include <shlobj.h>
#include <windows.h>

#include "foundation/ptr_array.h"
#include "foundation/text_string.h"

class ShellItemMenu {
public:
    // The shell's commands are numbered from 1 to this.
    static constexpr int kLastShellCommand = 10000;

    ShellItemMenu() = default;
    virtual ~ShellItemMenu();
    ShellItemMenu(const ShellItemMenu&) = delete;
    ShellItemMenu& operator=(const ShellItemMenu&) = delete;

    // False, and nothing bound, when the shell cannot parse a path (a name it
    // does not know, a file gone since the scan) or bind its folder. The
    // paths must share one parent folder.
    bool Bind(const TextString& path);
    bool Bind(const StringList& paths);
    bool IsBound() const { return bound != 0; }
    int Count() const { return count; }

    // Shows the menu at the screen point, owned by the window, and has the
    // shell carry out the chosen entry, owned by the window's top-level one. Answers a chosen
    // command that was not the shell's (and so not carried out), else 0; 0 without a menu.
    int Show(HWND owner, int x, int y);

private:
    void Unbind();
    // The items' context-menu interface at its highest level (1 to 3).
    IContextMenu* ContextMenu(int* level) const;

    int count = 0;
    int bound = 0;
    HMENU menu = nullptr;
    IShellFolder* folder = nullptr;
    LPITEMIDLIST* items = nullptr;  // count relative ids, our own copies
};

// Carries out a command chosen from a menu that the interface filled from id
// 1: ids 1 to kLastShellCommand are invoked at offset id - 1, owned by the
// window (the program's main window, so that the verb's dialogs open in
// front) at the screen point, and answer 0; any other id is answered
// unchanged.
int InvokeChosenCommand(IContextMenu* contextMenu, int command, HWND owner, POINT at);

// The call that tracks the menu (TrackPopupMenu unless replaced, as tests do,
// since the shell's menu runs a modal loop of its own).
using TrackPopupMenuFunction = BOOL(WINAPI*)(HMENU, UINT, int, int, int, HWND, const RECT*);
void SetTrackPopupMenu(TrackPopupMenuFunction function);
