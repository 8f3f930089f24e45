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
#include "view/zoom_view.h"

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

// A view window's view and everything it draws with; made with the window
// and freed at its WM_NCDESTROY.
struct ViewWindowState {
    HWND window = nullptr;
    ZoomView* view = nullptr;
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

ViewWindowState* StateOf(HWND window) {
    return window ? reinterpret_cast<ViewWindowState*>(GetWindowLongPtrA(window, GWLP_USERDATA))
                  : nullptr;
}

// The state of a window that shows its view: none before its drawing objects
// are made or after they are released, when messages get the default
// processing.
ViewWindowState* ShowingStateOf(HWND window) {
    ViewWindowState* state = StateOf(window);
    return state && state->renderer ? state : nullptr;
}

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
bool ShowSelected(const ViewWindowState& state, const char* item) {
    const std::wstring path = WideShellPath(item);
    if (path.empty()) return false;
    PIDLIST_ABSOLUTE list = nullptr;
    if (FAILED(SHParseDisplayName(path.c_str(), nullptr, &list, 0, nullptr)) || !list) return false;
    // With no items given, the list names the one item to select in its parent.
    const HRESULT shown = state.openFolderAndSelect(list, 0, nullptr, 0);
    CoTaskMemFree(list);
    return SUCCEEDED(shown);
}

void HandToShell(const ViewWindowState& state, const ShellTarget& target) {
    if (target.select.Length() > 0 && ShowSelected(state, target.select.Text())) return;
    // The wide path reaches names that the program's own text only escapes
    // and paths past MAX_PATH, which the ANSI call would silently miss.
    const std::wstring path = WideShellPath(target.path.Text());
    if (path.empty()) return;
    // The path is one argument of its own: no command line is built from it.
    // Owned by the main window, so that the shell's dialogs open in front.
    state.shellExecute(GetAncestor(state.window, GA_ROOT), target.explore ? L"explore" : nullptr,
                       path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// The composed picture into the area of the window's client area; past
// pictures that could not grow, black as around the map.
void PaintClient(const ViewWindowState& state, HDC context, const RECT& area) {
    const OffscreenPictures& pictures = *state.pictures;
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

void OnPaint(const ViewWindowState& state, HWND window) {
    PAINTSTRUCT paint;
    HDC context = BeginPaint(window, &paint);
    if (context && state.pictures) PaintClient(state, context, paint.rcPaint);
    EndPaint(window, &paint);
}

// The same into a context of the caller's (PrintWindow and the like).
void OnPrintClient(const ViewWindowState& state, HWND window, HDC context) {
    RECT client = {};
    if (context && state.pictures && GetClientRect(window, &client))
        PaintClient(state, context, client);
}

void OnFolderMenuCommand(HWND window, ZoomView& view, int id) {
    switch (id) {
        case kCommandShowFiles:
            return ShowFilesCommand(view);
        case kCommandCollapseFiles:
            return CollapseFilesCommand(view);
        case kCommandOpenContainingFolder:
            return OpenContainingFolder(window);
        case kCommandFitToWindow:
            return FitSelected(view);
        case kCommandOpen:
            return OpenItem(window);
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

bool OnKeyDown(ZoomView& view, WPARAM key) {
    MapKey mapKey;
    if (!MapKeyOf(key, &mapKey)) return false;
    KeyCommand(view, mapKey);
    return true;
}

// "+" and "-" wherever the keyboard has them (the keypad's come as VK_ADD and
// VK_SUBTRACT, and as these characters too).
bool OnCharacter(ZoomView& view, WPARAM character) {
    if (character != '+' && character != '-') return false;
    if ((GetKeyState(VK_ADD) | GetKeyState(VK_SUBTRACT)) & 0x8000) return true;
    KeyCommand(view, character == '+' ? MapKey::ZoomIn : MapKey::ZoomOut);
    return true;
}

// The menu key and Shift+F10: the menu of the hovered node, at its label.
void OnKeyboardMenu(HWND window, ZoomView& view) {
    NodeKind kind = NodeKind::Computer;
    TextString path;
    int32_t x = 0;
    int32_t y = 0;
    if (!SelectHovered(view, &kind, &path, &x, &y)) return;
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

void UpdateScrollBarAfterResize(const ViewWindowState& state) {
    // The view's own moves and scroll-bar changes end with a scroll bar of
    // their own, and hold the tree meanwhile.
    if (state.renderer && !state.renderer->IsChangingWindow()) UpdateScrollBarCommand(*state.view);
}

// The view draws nowhere once its drawing objects are gone.
void ReleaseDrawing(ViewWindowState* state) {
    if (state->view) state->view->SetSurface(nullptr);
    state->renderer.reset();
    state->pictures.reset();
    if (state->folderMenu) DestroyMenu(state->folderMenu);
    state->folderMenu = nullptr;
    state->leaveTimer = false;
}

// The window takes its state from the creating call here, so that a window
// that never got this far leaves the state to the caller.
LRESULT OnNonClientCreate(HWND window, WPARAM wParam, LPARAM lParam) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    auto* owned = static_cast<std::unique_ptr<ViewWindowState>*>(create->lpCreateParams);
    ViewWindowState* state = owned->release();
    state->window = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
    return DefWindowProcA(window, WM_NCCREATE, wParam, lParam);
}

// The window's last message: whatever is left goes with it, on every path.
void OnNonClientDestroy(HWND window) {
    ViewWindowState* state = StateOf(window);
    if (!state) return;
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    ReleaseDrawing(state);
    delete state;
}

// The window of the parent's that shows the view, if there is one.
HWND WindowShowing(HWND parent, const ZoomView* view) {
    for (HWND child = FindWindowExA(parent, nullptr, kViewClassName, nullptr); child;
         child = FindWindowExA(parent, child, kViewClassName, nullptr)) {
        const ViewWindowState* state = ShowingStateOf(child);
        if (state && state->view == view) return child;
    }
    return nullptr;
}

}  // namespace

LRESULT CALLBACK ViewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE:
            return OnNonClientCreate(window, wParam, lParam);
        case WM_NCDESTROY:
            OnNonClientDestroy(window);
            break;
    }
    // Messages that reach the window before it shows its view, or after, get
    // the default processing.
    ViewWindowState* state = ShowingStateOf(window);
    if (state == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    ZoomView& view = *state->view;
    switch (message) {
        case WM_PAINT:
            OnPaint(*state, window);
            return 0;
        case WM_PRINTCLIENT:
            OnPrintClient(*state, window, reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the paint covers every pixel: no flash of the class background
        case WM_COMMAND:
            OnFolderMenuCommand(window, view, LOWORD(wParam));
            return 0;
        case WM_VSCROLL:
            if (!ScrollCommand(view, LOWORD(wParam), ThumbPosition(window, HIWORD(wParam)))) break;
            return 0;
        case WM_MOUSEWHEEL:
            OnWheel(window, GET_WHEEL_DELTA_WPARAM(wParam),
                    {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)},
                    (GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL) != 0);
            return 0;
        case WM_KEYDOWN:
            if (!OnKeyDown(view, wParam)) break;
            return 0;
        case WM_CHAR:
            if (!OnCharacter(view, wParam)) break;
            return 0;
        case WM_CONTEXTMENU:
            // From the keyboard; a right click has opened its menu already.
            if (lParam != -1) break;
            OnKeyboardMenu(window, view);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            OnFocusChanged(window);
            return 0;
        case WM_NCPAINT:
            OnNonClientPaint(window, wParam);
            return 0;
        case WM_SIZE:
            UpdateScrollBarAfterResize(*state);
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
            OnLeftClickMessage(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_RBUTTONDOWN:
            SetFocus(window);
            OnRightClick(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void OnHoverMessage(HWND window, int32_t x, int32_t y) {
    ViewWindowState* state = ShowingStateOf(window);
    if (!state) return;
    if (!state->leaveTimer)
        state->leaveTimer =
            SetTimer(window, kPointerLeaveTimer, kPointerLeaveCheckMs, nullptr) != 0;
    OnHover(*state->view, x, y);
}

void OnPointerCheck(HWND window) {
    ViewWindowState* state = ShowingStateOf(window);
    if (!state) return;
    int32_t x = 0;
    int32_t y = 0;
    if (state->view->PointerAt(&x, &y)) return;
    KillTimer(window, kPointerLeaveTimer);
    state->leaveTimer = false;
    OnPointerLeft(*state->view);
}

void OnLeftClickMessage(HWND window, int32_t x, int32_t y) {
    if (ZoomView* view = ViewOf(window)) OnLeftClick(*view, x, y);
}

void OnWheel(HWND window, int delta, POINT screenPoint, bool atHovered) {
    ZoomView* view = ViewOf(window);
    if (view == nullptr) return;
    POINT point = screenPoint;
    ScreenToClient(window, &point);
    if (atHovered) {
        ZoomAtHoveredCommand(*view, delta, point.y);
    } else {
        ZoomCommand(*view, delta, point.y);
    }
}

void OnRightClick(HWND window, int32_t x, int32_t y) {
    ZoomView* view = ViewOf(window);
    if (view == nullptr) return;
    NodeKind kind = NodeKind::Computer;
    TextString path;
    if (!SelectAt(*view, x, y, &kind, &path)) return;
    POINT pointer = {};
    GetCursorPos(&pointer);
    ShowNodeMenu(window, kind, path, pointer);
}

void ShowNodeMenu(HWND window, NodeKind kind, const TextString& path, POINT screenPoint) {
    const ViewWindowState* state = StateOf(window);
    if (state == nullptr) return;
    if (kind == NodeKind::Folder) {
        TrackPopupMenuEx(state->folderMenu, 0, screenPoint.x, screenPoint.y, window, nullptr);
    } else if (kind == NodeKind::File) {
        ShowFileShellMenu(window, state->view, path, screenPoint);
    }
}

void ShowFileShellMenu(HWND owner, ZoomView* view, const TextString& path, POINT screenPoint) {
    // A delete or an edit through the menu is carried out before Show
    // returns: the folder's figures follow it at once.
    const std::vector<ListedFile> before = ListFilesBeside(path);
    {
        ShellItemMenu menu;
        if (!menu.Bind(path)) return;
        menu.Show(owner, screenPoint.x, screenPoint.y);
    }
    if (view) ApplyShellChange(*view, path, before);
}

void OpenContainingFolder(HWND window) {
    const ViewWindowState* state = StateOf(window);
    ShellTarget target;
    if (state && ContainingFolderTarget(*state->view, &target)) HandToShell(*state, target);
}

void OpenItem(HWND window) {
    const ViewWindowState* state = StateOf(window);
    ShellTarget target;
    if (state && OpenItemTarget(*state->view, &target)) HandToShell(*state, target);
}

HWND CreateViewWindow(HWND parent, int x, int y, ZoomView* view) {
    if (view == nullptr) return nullptr;
    if (HWND shown = WindowShowing(parent, view)) return shown;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterViewClass(instance);
    auto owned = std::make_unique<ViewWindowState>();
    owned->view = view;
    HWND window = CreateWindowExA(
        WS_EX_CLIENTEDGE, kViewClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_VSCROLL, x, y,
        OffscreenPictures::kWidth, OffscreenPictures::kHeight, parent, nullptr, instance, &owned);
    if (!window) return nullptr;
    ViewWindowState* state = StateOf(window);
    // The map's sizes and font follow the DPI of the window it lies in.
    view->SetDpi(WindowDpi(parent));
    auto pictures = std::make_unique<OffscreenPictures>();
    const int fontHeight = view->Pixels()(OffscreenPictures::kLabelFontHeight);
    HMENU menu = pictures->Create(parent, fontHeight) ? CreateFolderMenu() : nullptr;
    if (!menu) {
        DestroyWindow(window);
        return nullptr;  // the pictures made so far go with their owner
    }
    state->folderMenu = menu;
    state->pictures = std::move(pictures);
    state->renderer = std::make_unique<MapRenderer>(view, window, state->pictures.get());
    view->SetSurface(state->renderer.get());
    return window;
}

void DestroyViewWindow(HWND window) {
    ViewWindowState* state = StateOf(window);
    if (state == nullptr) return;
    ReleaseDrawing(state);
    DestroyWindow(window);
}

ZoomView* ViewOf(HWND window) {
    const ViewWindowState* state = StateOf(window);
    return state ? state->view : nullptr;
}

void SetViewDpi(HWND window, int dpi) {
    ViewWindowState* state = StateOf(window);
    if (state == nullptr) return;
    state->view->SetDpi(dpi);
    if (state->pictures)
        state->pictures->SetLabelFontHeight(
            state->view->Pixels()(OffscreenPictures::kLabelFontHeight));
}

HMENU FolderMenu(HWND window) {
    const ViewWindowState* state = StateOf(window);
    return state ? state->folderMenu : nullptr;
}

HDC ViewPictureContext(HWND window, ViewPicture picture) {
    const ViewWindowState* state = StateOf(window);
    if (!state || !state->pictures) return nullptr;
    switch (picture) {
        case ViewPicture::Screen:
            return state->pictures->Screen();
        case ViewPicture::Label:
            return state->pictures->Label();
        case ViewPicture::Map:
            return state->pictures->Map();
    }
    return nullptr;
}

void SetShellExecute(HWND window, WideShellExecuteFunction function) {
    if (ViewWindowState* state = StateOf(window))
        state->shellExecute = function ? function : ShellExecuteW;
}

void SetOpenFolderAndSelect(HWND window, OpenFolderAndSelectFunction function) {
    if (ViewWindowState* state = StateOf(window))
        state->openFolderAndSelect = function ? function : SHOpenFolderAndSelectItems;
}
