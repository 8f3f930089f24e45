/*
 * Shows the shell's context menu for one or more files and carries out the entry the user picks.
 * Bind parses each path, binds the first path's parent folder, and keeps each path's last item id.
 * Show asks that folder for the items' menu interface at its highest level and lets it fill a
 * popup menu. At level 2 or 3 the owner window is subclassed while the menu is tracked, so the
 * shell can draw its own entries. The file-level openMenu holds that interface and the previous
 * window procedure between Show and ForwardMenuMessages.
 */
#include "view/shell_item_menu_win32.h"

#include <cstdlib>
#include <string>

#include "platform/wide_names_win32.h"
#include "view/item_id_list_win32.h"

namespace {

// Set only while a menu is open: one menu at a time.
struct OpenMenu {
    WNDPROC previousProcedure = nullptr;
    IContextMenu2* menu2 = nullptr;
    IContextMenu3* menu3 = nullptr;
};
OpenMenu openMenu;
// Replaced through SetTrackPopupMenu; passing null there restores TrackPopupMenu.
TrackPopupMenuFunction trackPopupMenu = TrackPopupMenu;

// The absolute item-id list of a path, from the shell's allocator; null when
// the shell cannot parse it. The path goes as the wide path of the entry the
// listing named, escapes decoded, in the form the shell's parsing accepts.
LPITEMIDLIST ParsePath(const char* path) {
    const std::wstring wide = WideShellPath(path);
    if (wide.empty()) return nullptr;
    PIDLIST_ABSOLUTE list = nullptr;
    if (FAILED(SHParseDisplayName(wide.c_str(), nullptr, &list, 0, nullptr))) return nullptr;
    return list;
}

LRESULT CALLBACK ForwardMenuMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // IContextMenu3 derives from IContextMenu2, so either one answers HandleMenuMsg, and Show sets
    // only one of them.
    IContextMenu2* handler = openMenu.menu2 ? openMenu.menu2 : openMenu.menu3;
    switch (message) {
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
            // For these two messages a wParam of 0 marks an item of a menu; any other value comes
            // from a control and goes to the previous procedure.
            if (wParam != 0 || !handler) break;  // not from a menu
            handler->HandleMenuMsg(message, wParam, lParam);
            return TRUE;
        case WM_INITMENUPOPUP:
            if (!handler) break;
            handler->HandleMenuMsg(message, wParam, lParam);
            return 0;
        // Only IContextMenu3 can give WM_MENUCHAR an answer of its own, through HandleMenuMsg2.
        case WM_MENUCHAR:
            if (openMenu.menu3) {
                LRESULT result = 0;
                openMenu.menu3->HandleMenuMsg2(message, wParam, lParam, &result);
                return result;
            }
            break;
    }
    return CallWindowProcA(openMenu.previousProcedure, window, message, wParam, lParam);
}

}  // namespace

void SetTrackPopupMenu(TrackPopupMenuFunction function) {
    trackPopupMenu = function ? function : TrackPopupMenu;
}

ShellItemMenu::~ShellItemMenu() {
    Unbind();
    if (menu) DestroyMenu(menu);
}

void ShellItemMenu::Unbind() {
    if (folder) folder->Release();
    folder = nullptr;
    // The relative ids and the array came from calloc and SplitItemIdList's copies, so they are
    // released with free, not with the shell's allocator.
    for (int i = 0; i < count; ++i) std::free(items[i]);
    std::free(items);
    items = nullptr;
    count = 0;
    bound = 0;
}

bool ShellItemMenu::Bind(const TextString& path) {
    StringList paths;
    paths.AddCopy(path);
    return Bind(paths);
}

bool ShellItemMenu::Bind(const StringList& paths) {
    Unbind();
    // An empty text would parse as the desktop itself, not as a file.
    for (int32_t i = 0; i < paths.Count(); ++i) {
        // Every path is checked before anything is parsed, so one empty entry fails the whole
        // list.
        if (paths.At(i)->Length() == 0) return false;
    }
    if (paths.Count() == 0) return false;
    IMalloc* shellAllocator = nullptr;
    if (FAILED(SHGetMalloc(&shellAllocator)) || !shellAllocator) return false;
    // The first path names the folder that all of them are bound to.
    if (LPITEMIDLIST first = ParsePath(paths.At(0)->Text())) {
        if (FAILED(SHBindToParent(first, IID_IShellFolder, reinterpret_cast<void**>(&folder),
                                  nullptr))) {
            folder = nullptr;
        }
        shellAllocator->Free(first);
    }
    if (folder) {
        items = static_cast<LPITEMIDLIST*>(
            std::calloc(static_cast<size_t>(paths.Count()), sizeof *items));
        // If calloc fails the loop never runs, count stays 0, and the bind fails further down.
        for (int32_t i = 0; items && i < paths.Count(); ++i) {
            LPITEMIDLIST absolute = ParsePath(paths.At(i)->Text());
            IShellFolder* parent = nullptr;
            LPITEMIDLIST last = nullptr;
            if (absolute && SUCCEEDED(SplitItemIdList(absolute, IID_IShellFolder,
                                                      reinterpret_cast<void**>(&parent), &last))) {
                // A path whose item could not be split is left out, never
                // handed to the shell as a hole.
                if (last) items[count++] = last;
            }
            if (parent) parent->Release();
            if (absolute) shellAllocator->Free(absolute);
        }
    }
    shellAllocator->Release();
    // With three paths of which one cannot be split, count is 2 and the bind holds. If none
    // remain, Unbind also releases the folder.
    if (count == 0) {
        Unbind();
        return false;
    }
    bound = 1;
    return true;
}

// The caller must release the interface it gets back. At levels 2 and 3 that is the queried
// interface, and the plain one has been released here.
IContextMenu* ShellItemMenu::ContextMenu(int* level) const {
    if (!folder || count == 0) return nullptr;
    IContextMenu* plain = nullptr;
    if (FAILED(folder->GetUIObjectOf(nullptr, static_cast<UINT>(count),
                                     const_cast<LPCITEMIDLIST*>(items), IID_IContextMenu, nullptr,
                                     reinterpret_cast<void**>(&plain))) ||
        !plain) {
        return nullptr;
    }
    void* better = nullptr;
    if (plain->QueryInterface(IID_IContextMenu3, &better) == S_OK && better) {
        *level = 3;
    } else if (plain->QueryInterface(IID_IContextMenu2, &better) == S_OK && better) {
        *level = 2;
    } else {
        *level = 1;
        return plain;
    }
    plain->Release();
    return static_cast<IContextMenu*>(better);
}

int InvokeChosenCommand(IContextMenu* contextMenu, int command, HWND owner, POINT at) {
    // A dismissed menu gives 0 and the folder menu's 50001 lies past 10000, so both are returned
    // unchanged. Command 5 invokes the verb at offset 4.
    if (command < 1 || command > ShellItemMenu::kLastShellCommand) return command;
    CMINVOKECOMMANDINFOEX info = {};
    info.cbSize = sizeof info;
    // The verb's dialogs belong to the owner and open in front of it, where
    // the menu was.
    info.fMask = CMIC_MASK_PTINVOKE;
    info.hwnd = owner;
    info.ptInvoke = at;
    info.lpVerb = MAKEINTRESOURCEA(command - 1);
    info.nShow = SW_SHOWNORMAL;
    // The result of InvokeCommand is not looked at, so a carried-out command always answers 0.
    contextMenu->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&info));
    return 0;
}

int ShellItemMenu::Show(HWND owner, int x, int y) {
    int level = 0;
    IContextMenu* contextMenu = ContextMenu(&level);
    if (!contextMenu) return 0;
    // The popup menu is made once and kept until the destructor destroys it.
    if (!menu) menu = CreatePopupMenu();
    if (!menu) {
        contextMenu->Release();
        return 0;
    }
    // Ids run from 1 to kLastShellCommand, which is why InvokeChosenCommand subtracts 1 from the
    // chosen id.
    contextMenu->QueryContextMenu(menu, static_cast<UINT>(GetMenuItemCount(menu)), 1,
                                  kLastShellCommand, CMF_EXPLORE);
    const bool subclassed = level >= 2;
    if (subclassed) {
        if (level == 3) {
            openMenu.menu3 = static_cast<IContextMenu3*>(contextMenu);
        } else {
            openMenu.menu2 = static_cast<IContextMenu2*>(contextMenu);
        }
        // The old procedure is kept so ForwardMenuMessages can pass other messages on, and so it
        // can be put back once tracking ends.
        openMenu.previousProcedure = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ForwardMenuMessages)));
    } else {
        openMenu.previousProcedure = nullptr;
    }
    // With TPM_RETURNCMD the chosen id is returned, not posted as WM_COMMAND, and 0 means nothing
    // was chosen.
    const int chosen = trackPopupMenu(menu, TPM_RETURNCMD, x, y, 0, owner, nullptr);
    if (subclassed)
        SetWindowLongPtrA(owner, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(openMenu.previousProcedure));
    const int answer =
        InvokeChosenCommand(contextMenu, chosen, GetAncestor(owner, GA_ROOT), POINT{x, y});
    contextMenu->Release();
    // Cleared after the old procedure is back, so no later message reaches a released interface.
    openMenu.menu2 = nullptr;
    openMenu.menu3 = nullptr;
    return answer;
}
