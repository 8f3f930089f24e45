#include "app/init_instance.h"

#include <windows.h>
// Built on the types of <windows.h>, so after it.
#include <commctrl.h>
#include <objbase.h>

#include <memory>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "app/drive_menu.h"
#include "app/main_window.h"
#include "app/resource_ids.h"
#include "app/scan_listener.h"
#include "app/shutdown.h"
#include "app/status_bar.h"
#include "app/toolbar.h"
#include "app/tray_icon.h"
#include "view/view_window_win32.h"
#include "view/zoom_view.h"

namespace {

// Where the view window is first put, below the toolbar; the first WM_SIZE
// places it for good.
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

HWND CreateMainWindow(HINSTANCE instance) {
    HMENU menu = LoadMenuA(instance, MAKEINTRESOURCEA(IDR_MAIN_MENU));
    HWND window = CreateWindowExA(0, kMainWindowClass, kMainWindowTitle,
                                  WS_OVERLAPPED | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU |
                                      WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                                  CW_USEDEFAULT, 0, kCreatedWidth, kCreatedHeight, nullptr, menu,
                                  instance, nullptr);
    // A menu that no window took is the caller's to destroy.
    if (!window && menu) DestroyMenu(menu);
    return window;
}

// The document with a blank, unscanned "C:" as its root and the map's view state.
void CreateDocument(HWND window) {
    app.document = std::make_unique<DiskDocument>();
    app.document->AttachView(std::make_unique<ZoomView>(app.document.get()));
    app.scanListener = std::make_unique<PostingScanListener>(window);
    app.document->SetScanListener(app.scanListener.get());
    auto* root = new FolderNode;
    root->path.Assign(kFirstRoot);
    app.document->SetRoot(root);
}

HWND CreateMapView(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    SIZE toolbar = {};
    SendMessageA(app.toolbar, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&toolbar));
    return CreateViewWindow(window, client.left + kViewIndent, client.top + toolbar.cy + kViewGap);
}

void CreateControls(HWND window) {
    app.toolbarImages = LoadToolbarImages(app.instance);
    app.toolbar = CreateToolbar(window, app.instance, app.toolbarImages);
    app.statusBar = CreateStatusBar(window);
    app.statusSink = std::make_unique<StatusBarSink>(window, app.toolbar, app.statusBar);
    SetStatusSink(app.statusSink.get());
}

// Shown at the default position, 800 x 400; the WM_SIZE this causes docks the
// status bar and places the view.
void PlaceAndShow(HWND window) {
    if (app.viewWindow) ShowWindow(app.viewWindow, SW_RESTORE);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, kMainWindowWidth, kMainWindowHeight,
                 SWP_NOMOVE | SWP_SHOWWINDOW);
    SendMessageA(app.statusBar, WM_SIZE, 0, 0);
    ShowWindow(window, SW_SHOW);
}

}  // namespace

bool InitInstance() {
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
    HWND window = CreateMainWindow(app.instance);
    app.mainWindow = window;
    if (!window) {
        ReleaseApplication(nullptr);
        return false;
    }
    CreateControls(window);
    CreateDocument(window);
    app.viewWindow = CreateMapView(window);
    EnableMenuItem(GetMenu(window), IDM_DOWNLOAD_MANAGER, MF_BYCOMMAND | MF_GRAYED);
    AddTrayIcon(window, app.instance);
    app.trayMenu = CreateTrayMenu();
    if (!app.trayMenu) {
        ReleaseApplication(window);
        return false;
    }
    SendMessageA(app.toolbar, TB_ENABLEBUTTON, IDM_CANCEL_SCAN, MAKELPARAM(FALSE, 0));
    if (theView) theView->ShowGuide();
    PlaceAndShow(window);
    AddDriveEntries(GetSubMenu(GetMenu(window), 0));
    // A folder or saved scan dropped anywhere on the window opens.
    DragAcceptFiles(window, TRUE);
    return true;
}
