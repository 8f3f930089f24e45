#include "app/init_instance.h"

#include <windows.h>
// Built on the types of <windows.h>, so after it.
#include <commctrl.h>
#include <objbase.h>

#include <algorithm>
#include <memory>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "app/drive_menu.h"
#include "app/main_window.h"
#include "app/resource_ids.h"
#include "app/scan_listener.h"
#include "app/scan_status_texts.h"
#include "app/shutdown.h"
#include "app/status_bar.h"
#include "app/toolbar.h"
#include "app/tray_icon.h"
#include "view/view_window_win32.h"
#include "view/window_dpi_win32.h"
#include "view/zoom_view.h"

namespace {

// Where the view window is first put, below the toolbar; the first WM_SIZE
// places it for good. This and the sizes below are at 96 DPI.
constexpr int kViewIndent = 7;
constexpr int kViewGap = 6;

// The main window's first size, before the placement below.
constexpr int kCreatedWidth = 300;
constexpr int kCreatedHeight = 280;

constexpr char kFirstRoot[] = "C:";

void RegisterMainWindowClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_VELLUMAP));
    windowClass.hIconSm = windowClass.hIcon;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kMainWindowClass;
    RegisterClassExA(&windowClass);
}

// The system's DPI, which a window takes until it lies on a monitor of another.
PixelScale SystemPixels() { return PixelScale(WindowDpi(nullptr)); }

// The state goes with the window's creation, where WM_NCCREATE keeps it.
HWND CreateMainWindow(AppState& app, HINSTANCE instance) {
    HMENU menu = LoadMenuA(instance, MAKEINTRESOURCEA(IDR_MAIN_MENU));
    const PixelScale pixels = SystemPixels();
    HWND window = CreateWindowExA(0, kMainWindowClass, kMainWindowTitle,
                                  WS_OVERLAPPED | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU |
                                      WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                                  CW_USEDEFAULT, 0, pixels(kCreatedWidth), pixels(kCreatedHeight),
                                  nullptr, menu, instance, &app);
    // A menu that no window took is the caller's to destroy.
    if (!window && menu) DestroyMenu(menu);
    return window;
}

// The document with a blank, unscanned "C:" as its root and the map's view state.
void CreateDocument(AppState& app, HWND window) {
    app.document = std::make_unique<DiskDocument>();
    app.document->AttachView(std::make_unique<ZoomView>(app.document.get()));
    app.scanListener = std::make_unique<PostingScanListener>(window);
    app.document->SetScanListener(app.scanListener.get());
    app.document->SetScanObserver(ScanStatusTexts());
    auto* root = new FolderNode;
    root->path.Assign(kFirstRoot);
    app.document->SetRoot(root);
    // The parallel scan's own choice until the Settings dialog changes it.
    if (app.settings.scanThreads == 0) app.settings.scanThreads = app.document->ScanThreads();
    ApplyRunSettings(app);
}

HWND CreateMapView(AppState& app, HWND window) {
    RECT client;
    GetClientRect(window, &client);
    SIZE toolbar = {};
    SendMessageA(app.toolbar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&toolbar));
    return CreateViewWindow(window, client.left + app.pixels(kViewIndent),
                            client.top + toolbar.cy + app.pixels(kViewGap),
                            ViewOf(app.document.get()));
}

void CreateControls(AppState& app, HWND window) {
    const int imageSize = app.pixels(kToolbarImageSize);
    app.toolbarImages = LoadToolbarImages(app.instance, imageSize);
    app.toolbar = CreateToolbar(window, app.instance, app.toolbarImages, imageSize);
    app.statusBar = CreateStatusBar(window, app.pixels);
    app.statusSink = std::make_unique<StatusBarSink>(window, app.toolbar, app.statusBar);
    SetStatusSink(app.statusSink.get());
    app.log = std::make_unique<AppLog>(window);
}

// The first size, 800 x 400 at 96 DPI, within the work area of the window's
// monitor: at a large scale on a small screen it would not fit.
SIZE FirstSize(AppState& app, HWND window) {
    SIZE size = {app.pixels(kMainWindowWidth), app.pixels(kMainWindowHeight)};
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        size.cx = std::min<LONG>(size.cx, std::max<LONG>(work.right - work.left, kMainWindowWidth));
        size.cy =
            std::min<LONG>(size.cy, std::max<LONG>(work.bottom - work.top, kMainWindowHeight));
    }
    return size;
}

// Shown at the default position, 800 x 400 at 96 DPI; the WM_SIZE this
// causes docks the status bar and places the view.
void PlaceAndShow(AppState& app, HWND window) {
    if (app.viewWindow) ShowWindow(app.viewWindow, SW_RESTORE);
    const SIZE size = FirstSize(app, window);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_SHOWWINDOW);
    SendMessageA(app.statusBar, WM_SIZE, 0, 0);
    ShowWindow(window, SW_SHOW);
}

}  // namespace

bool InitInstance(AppState& app) {
    app.document.reset();
    app.closing = false;
    app.aboutOpen = false;
    app.hideWhenMinimized = true;
    app.instance = GetModuleHandleA(nullptr);
    // The folder picker's new style and the shell's menus need COM.
    app.comStarted =
        SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));

    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_INTERNET_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterMainWindowClass(app.instance);
    HWND window = CreateMainWindow(app, app.instance);
    app.mainWindow = window;
    if (!window) {
        ReleaseApplication(app, nullptr);
        return false;
    }
    app.pixels = PixelScale(WindowDpi(window));
    CreateControls(app, window);
    CreateDocument(app, window);
    app.viewWindow = CreateMapView(app, window);
    EnableMenuItem(GetMenu(window), IDM_DOWNLOAD_MANAGER, MF_BYCOMMAND | MF_GRAYED);
    AddTrayIcon(app, window, app.instance);
    app.trayMenu = CreateTrayMenu();
    if (!app.trayMenu) {
        ReleaseApplication(app, window);
        return false;
    }
    SendMessageA(app.toolbar, TB_ENABLEBUTTON, IDM_CANCEL_SCAN, MAKELPARAM(FALSE, 0));
    if (ZoomView* view = ViewOf(app.document.get())) view->ShowGuide();
    PlaceAndShow(app, window);
    AddDriveEntries(GetSubMenu(GetMenu(window), 0));
    // A folder or saved scan dropped anywhere on the window opens.
    DragAcceptFiles(window, TRUE);
    return true;
}
