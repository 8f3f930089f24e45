#include "view/view_window_win32.h"

#include <shellapi.h>
#include <shlobj.h>
#include <windowsx.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/wide_names_win32.h"
#include "view/file_commands.h"
#include "view/keyboard_commands.h"
#include "view/map_commands.h"
#include "view/map_renderer_win32.h"
#include "view/offscreen_pictures_win32.h"
#include "view/shell_item_menu_win32.h"
#include "view/view_commands.h"
#include "view/window_dpi_win32.h"

namespace {

const char kViewClassName[] = "ZizodizIvuVuvid";

// How often the pointer is looked for while it is on the map.
constexpr UINT_PTR kPointerLeaveTimer = 1;
constexpr UINT kPointerLeaveCheckMs = 100;

struct FolderMenuEntry {
    int id;
    const char* text;
};
constexpr FolderMenuEntry kFolderMenu[] = {
    {kCommandOpen, "Open"},
    {kCommandOpenContainingFolder, "Open Containing Folder"},
    {kCommandFitToWindow, "Fit to window"},
    {kCommandShowFiles, "Show files"},
    {kCommandCollapseFiles, "Collapse Files"},
};

// The one view window of the program and everything it draws with.
struct ViewWindowState {
    HWND window = nullptr;
    std::unique_ptr<OffscreenPictures> pictures;
    std::unique_ptr<MapRenderer> renderer;
    HMENU folderMenu = nullptr;
    // Runs while the pointer is on the map. A timer rather than WM_MOUSELEAVE:
    // Wine's scroll bar takes that message for its own and drops the clicks
    // on its track.
    bool leaveTimer = false;
    WideShellExecuteFunction shellExecute = ShellExecuteW;
    OpenFolderAndSelectFunction openFolderAndSelect = SHOpenFolderAndSelectItems;
};
ViewWindowState viewWindow;

void RegisterViewClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ViewWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kViewClassName;
    RegisterClassExA(&windowClass);  // already registered by an earlier window: fine
}

HMENU CreateFolderMenu() {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    for (const FolderMenuEntry& entry : kFolderMenu) {
        AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(entry.id), entry.text);
    }
    return menu;
}

// Opens the item's folder with the item selected in it; false when the shell
// cannot name the item or show it.
bool ShowSelected(const char* item) {
    const std::wstring path = WideShellPath(item);
    if (path.empty()) return false;
    PIDLIST_ABSOLUTE list = nullptr;
    if (FAILED(SHParseDisplayName(path.c_str(), nullptr, &list, 0, nullptr)) || !list) return false;
    // With no items given, the list names the one item to select in its parent.
    const HRESULT shown = viewWindow.openFolderAndSelect(list, 0, nullptr, 0);
    CoTaskMemFree(list);
    return SUCCEEDED(shown);
}

void HandToShell(const ShellTarget& target) {
    if (target.select.Length() > 0 && ShowSelected(target.select.Text())) return;
    // The wide path reaches names that the program's own text only escapes
    // and paths past MAX_PATH, which the ANSI call would silently miss.
    const std::wstring path = WideShellPath(target.path.Text());
    if (path.empty()) return;
    // The path is one argument of its own: no command line is built from it.
    // Owned by the main window, so that the shell's dialogs open in front.
    viewWindow.shellExecute(GetAncestor(viewWindow.window, GA_ROOT),
                            target.explore ? L"explore" : nullptr, path.c_str(), nullptr, nullptr,
                            SW_SHOWNORMAL);
}

// The composed picture into the area of the window's client area; past
// pictures that could not grow, black as around the map.
void PaintClient(HDC context, const RECT& area) {
    const OffscreenPictures& pictures = *viewWindow.pictures;
    const LONG right = std::min<LONG>(area.right, pictures.Width());
    const LONG bottom = std::min<LONG>(area.bottom, pictures.Height());
    if (right > area.left && bottom > area.top) {
        BitBlt(context, area.left, area.top, right - area.left, bottom - area.top,
               pictures.Screen(), area.left, area.top, SRCCOPY);
    }
    if (area.right > right) {
        PatBlt(context, right, area.top, area.right - right, area.bottom - area.top, BLACKNESS);
    }
    if (area.bottom > bottom && right > area.left) {
        PatBlt(context, area.left, bottom, right - area.left, area.bottom - bottom, BLACKNESS);
    }
}

void OnPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC context = BeginPaint(window, &paint);
    if (context && viewWindow.pictures) PaintClient(context, paint.rcPaint);
    EndPaint(window, &paint);
}

// The same into a context of the caller's (PrintWindow and the like).
void OnPrintClient(HWND window, HDC context) {
    RECT client = {};
    if (context && viewWindow.pictures && GetClientRect(window, &client))
        PaintClient(context, client);
}

void OnFolderMenuCommand(int id) {
    switch (id) {
        case kCommandShowFiles:
            return ShowFilesCommand(*theView);
        case kCommandCollapseFiles:
            return CollapseFilesCommand(*theView);
        case kCommandOpenContainingFolder:
            return OpenContainingFolder();
        case kCommandFitToWindow:
            return FitSelected(*theView);
        case kCommandOpen:
            return OpenItem();
    }
}

// The thumb's position in full: the message's word holds only its low 16
// bits, which must agree with the scroll bar's own tracking position.
int ThumbPosition(HWND window, WORD thumb) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    if (GetScrollInfo(window, SB_VERT, &info) && LOWORD(info.nTrackPos) == thumb)
        return info.nTrackPos;
    return thumb;
}

// The keys that steer the map; the app's accelerators take F5, Esc and the
// rest before they get here.
bool MapKeyOf(WPARAM key, MapKey* mapKey) {
    struct Entry {
        WPARAM key;
        MapKey mapKey;
    };
    static constexpr Entry kKeys[] = {
        {VK_UP, MapKey::Up},       {VK_DOWN, MapKey::Down},         {VK_LEFT, MapKey::Left},
        {VK_RIGHT, MapKey::Right}, {VK_RETURN, MapKey::FitHovered}, {VK_BACK, MapKey::FitParent},
        {VK_HOME, MapKey::Home},   {VK_PRIOR, MapKey::PageUp},      {VK_NEXT, MapKey::PageDown},
        {VK_ADD, MapKey::ZoomIn},  {VK_SUBTRACT, MapKey::ZoomOut},
    };
    for (const Entry& entry : kKeys) {
        if (entry.key == key) {
            *mapKey = entry.mapKey;
            return true;
        }
    }
    return false;
}

bool OnKeyDown(WPARAM key) {
    MapKey mapKey;
    if (!MapKeyOf(key, &mapKey)) return false;
    KeyCommand(*theView, mapKey);
    return true;
}

// "+" and "-" wherever the keyboard has them (the keypad's come as VK_ADD and
// VK_SUBTRACT, and as these characters too).
bool OnCharacter(WPARAM character) {
    if (character != '+' && character != '-') return false;
    if ((GetKeyState(VK_ADD) | GetKeyState(VK_SUBTRACT)) & 0x8000) return true;
    KeyCommand(*theView, character == '+' ? MapKey::ZoomIn : MapKey::ZoomOut);
    return true;
}

// The menu key and Shift+F10: the menu of the hovered node, at its label.
void OnKeyboardMenu(HWND window) {
    NodeKind kind = NodeKind::Computer;
    TextString path;
    int32_t x = 0;
    int32_t y = 0;
    if (!SelectHovered(*theView, &kind, &path, &x, &y)) return;
    POINT point = {x, y};
    ClientToScreen(window, &point);
    ShowNodeMenu(window, kind, path, point);
}

// The map shows that it has the keys by a frame in the highlight colour over
// its sunken edge.
void PaintFocusFrame(HWND window) {
    if (GetFocus() != window) return;
    HDC context = GetWindowDC(window);
    if (!context) return;
    RECT frame = {};
    GetWindowRect(window, &frame);
    OffsetRect(&frame, -frame.left, -frame.top);
    HBRUSH brush = GetSysColorBrush(COLOR_HIGHLIGHT);  // the system's: not deleted
    FrameRect(context, &frame, brush);
    InflateRect(&frame, -1, -1);
    FrameRect(context, &frame, brush);
    ReleaseDC(window, context);
}

void OnNonClientPaint(HWND window, WPARAM region) {
    DefWindowProcA(window, WM_NCPAINT, region, 0);
    PaintFocusFrame(window);
}

void OnFocusChanged(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOERASE);
}

void UpdateScrollBarAfterResize() {
    // The view's own moves and scroll-bar changes end with a scroll bar of
    // their own, and hold the tree meanwhile.
    if (viewWindow.renderer && !viewWindow.renderer->IsChangingWindow())
        UpdateScrollBarCommand(*theView);
}

}  // namespace

LRESULT CALLBACK ViewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that reach the window before it is the view's, or after, get
    // the default processing.
    if (theView == nullptr || window != viewWindow.window)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
        case WM_PAINT:
            OnPaint(window);
            return 0;
        case WM_PRINTCLIENT:
            OnPrintClient(window, reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the paint covers every pixel: no flash of the class background
        case WM_COMMAND:
            OnFolderMenuCommand(LOWORD(wParam));
            return 0;
        case WM_VSCROLL:
            if (!ScrollCommand(*theView, LOWORD(wParam), ThumbPosition(window, HIWORD(wParam))))
                break;
            return 0;
        case WM_MOUSEWHEEL:
            OnWheel(GET_WHEEL_DELTA_WPARAM(wParam), {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)},
                    (GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL) != 0);
            return 0;
        case WM_KEYDOWN:
            if (!OnKeyDown(wParam)) break;
            return 0;
        case WM_CHAR:
            if (!OnCharacter(wParam)) break;
            return 0;
        case WM_CONTEXTMENU:
            // From the keyboard; a right click has opened its menu already.
            if (lParam != -1) break;
            OnKeyboardMenu(window);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            OnFocusChanged(window);
            return 0;
        case WM_NCPAINT:
            OnNonClientPaint(window, wParam);
            return 0;
        case WM_SIZE:
            UpdateScrollBarAfterResize();
            return 0;
        case WM_MOUSEMOVE:
            OnHoverMessage(window, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_TIMER:
            if (wParam != kPointerLeaveTimer) break;
            OnPointerCheck(window);
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(window);
            OnLeftClickMessage(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_RBUTTONDOWN:
            SetFocus(window);
            OnRightClick(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void OnHoverMessage(HWND window, int32_t x, int32_t y) {
    if (!viewWindow.leaveTimer)
        viewWindow.leaveTimer =
            SetTimer(window, kPointerLeaveTimer, kPointerLeaveCheckMs, nullptr) != 0;
    OnHover(*theView, x, y);
}

void OnPointerCheck(HWND window) {
    int32_t x = 0;
    int32_t y = 0;
    if (theView->PointerAt(&x, &y)) return;
    KillTimer(window, kPointerLeaveTimer);
    viewWindow.leaveTimer = false;
    OnPointerLeft(*theView);
}

void OnLeftClickMessage(int32_t x, int32_t y) { OnLeftClick(*theView, x, y); }

void OnWheel(int delta, POINT screenPoint, bool atHovered) {
    if (theView == nullptr) return;
    POINT point = screenPoint;
    if (viewWindow.window) ScreenToClient(viewWindow.window, &point);
    if (atHovered) {
        ZoomAtHoveredCommand(*theView, delta, point.y);
    } else {
        ZoomCommand(*theView, delta, point.y);
    }
}

void OnRightClick(HWND window, int32_t x, int32_t y) {
    NodeKind kind = NodeKind::Computer;
    TextString path;
    if (!SelectAt(*theView, x, y, &kind, &path)) return;
    POINT pointer = {};
    GetCursorPos(&pointer);
    ShowNodeMenu(window, kind, path, pointer);
}

void ShowNodeMenu(HWND window, NodeKind kind, const TextString& path, POINT screenPoint) {
    if (kind == NodeKind::Folder) {
        TrackPopupMenuEx(viewWindow.folderMenu, 0, screenPoint.x, screenPoint.y, window, nullptr);
    } else if (kind == NodeKind::File) {
        ShowFileShellMenu(window, path, screenPoint);
    }
}

void ShowFileShellMenu(HWND owner, const TextString& path, POINT screenPoint) {
    // A delete or an edit through the menu is carried out before Show
    // returns: the folder's figures follow it at once.
    const std::vector<ListedFile> before = ListFilesBeside(path);
    {
        ShellItemMenu menu;
        if (!menu.Bind(path)) return;
        menu.Show(owner, screenPoint.x, screenPoint.y);
    }
    if (theView) ApplyShellChange(*theView, path, before);
}

void OpenContainingFolder() {
    ShellTarget target;
    if (ContainingFolderTarget(*theView, &target)) HandToShell(target);
}

void OpenItem() {
    ShellTarget target;
    if (OpenItemTarget(*theView, &target)) HandToShell(target);
}

HWND CreateViewWindow(HWND parent, int x, int y) {
    if (viewWindow.window && IsWindow(viewWindow.window)) return viewWindow.window;
    if (theView == nullptr) return nullptr;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterViewClass(instance);
    HWND window = CreateWindowExA(
        WS_EX_CLIENTEDGE, kViewClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL, x, y,
        OffscreenPictures::kWidth, OffscreenPictures::kHeight, parent, nullptr, instance, nullptr);
    if (!window) return nullptr;
    // The map's sizes and font follow the DPI of the window it lies in.
    theView->SetDpi(WindowDpi(parent));
    auto pictures = std::make_unique<OffscreenPictures>();
    const int fontHeight = theView->Pixels()(OffscreenPictures::kLabelFontHeight);
    HMENU menu = pictures->Create(parent, fontHeight) ? CreateFolderMenu() : nullptr;
    if (!menu) {
        DestroyWindow(window);
        return nullptr;  // the pictures made so far go with their owner
    }
    viewWindow.window = window;
    viewWindow.folderMenu = menu;
    viewWindow.pictures = std::move(pictures);
    viewWindow.renderer = std::make_unique<MapRenderer>(theView, window, viewWindow.pictures.get());
    theView->SetSurface(viewWindow.renderer.get());
    lastThumb = -1;
    return window;
}

void DestroyViewWindow() {
    if (!viewWindow.window) return;
    if (theView) theView->SetSurface(nullptr);
    viewWindow.renderer.reset();
    viewWindow.pictures.reset();
    if (viewWindow.folderMenu) DestroyMenu(viewWindow.folderMenu);
    viewWindow.folderMenu = nullptr;
    HWND window = viewWindow.window;
    viewWindow.window = nullptr;
    viewWindow.leaveTimer = false;
    if (IsWindow(window)) DestroyWindow(window);
}

void SetViewDpi(int dpi) {
    if (theView == nullptr) return;
    theView->SetDpi(dpi);
    if (viewWindow.pictures)
        viewWindow.pictures->SetLabelFontHeight(
            theView->Pixels()(OffscreenPictures::kLabelFontHeight));
}

HWND ViewWindowHandle() { return viewWindow.window; }

HMENU FolderMenu() { return viewWindow.folderMenu; }

HDC ViewPictureContext(ViewPicture picture) {
    if (!viewWindow.pictures) return nullptr;
    switch (picture) {
        case ViewPicture::Screen:
            return viewWindow.pictures->Screen();
        case ViewPicture::Label:
            return viewWindow.pictures->Label();
        case ViewPicture::Map:
            return viewWindow.pictures->Map();
    }
    return nullptr;
}

void SetShellExecute(WideShellExecuteFunction function) {
    viewWindow.shellExecute = function ? function : ShellExecuteW;
}

void SetOpenFolderAndSelect(OpenFolderAndSelectFunction function) {
    viewWindow.openFolderAndSelect = function ? function : SHOpenFolderAndSelectItems;
}
