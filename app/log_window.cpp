/*
 * Shows a modeless log window whose list box holds no strings: with LBS_NODATA it keeps only a
 * count, and each row is drawn by reading the AppLog line at that index. ShowLogWindow creates the
 * window once, keeps its handles in the file-level struct (reset on destroy or close), takes the
 * queued lines and syncs. SyncLogWindow sets the count to the log's line count and keeps the view
 * on the last line unless the reader scrolled back. A checkbox above the list switches the log's
 * skipped-link lines on or off.
 */
#include "app/log_window.h"

#include <string>

#include "app/app_log.h"
#include "app/app_state.h"
#include "app/dialog_placement.h"

namespace {

constexpr char kLogWindowClass[] = "VellumapLog";
constexpr char kLogWindowTitle[] = "Vellumap log";
constexpr int kLogListId = 1;
constexpr int kSkippedLinksSwitchId = 2;
constexpr char kSkippedLinksSwitchText[] = "Show skipped links";
// At 96 DPI.
constexpr int kLogWindowWidth = 640;
constexpr int kLogWindowHeight = 320;
constexpr int kTextIndent = 4;
constexpr int kSwitchHeight = 22;
constexpr int kSwitchIndent = 6;

struct LogWindowState {
    // The program's, handed over with the window's creation.
    AppState* app = nullptr;
    HWND window = nullptr;
    HWND list = nullptr;
    HWND skippedLinksSwitch = nullptr;
};
// One log window at a time; a null window means none is open.
LogWindowState logWindow;

// Declared ahead because RegisterLogWindowClass needs its address.
LRESULT CALLBACK LogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterLogWindowClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    // A class already registered is kept, so each later open skips registration.
    if (GetClassInfoExA(instance, kLogWindowClass, &windowClass)) return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = LogWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kLogWindowClass;
    RegisterClassExA(&windowClass);
}

// A stock font, which is shared and never deleted.
HFONT ListFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

LRESULT OnLogCreate(HWND window, const CREATESTRUCTA& create) {
    logWindow.app = static_cast<AppState*>(create.lpCreateParams);
    const AppState& app = *logWindow.app;
    // The list holds no strings: it draws each line from the log, so 100,000
    // lines cost no copy and dropping the oldest is only a new count.
    logWindow.list = CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "",
                                     WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT |
                                         LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_NOSEL,
                                     0, 0, 0, 0, window, reinterpret_cast<HMENU>(kLogListId),
                                     app.instance, nullptr);
    // Returning -1 from WM_CREATE makes CreateWindowExA fail, and ShowLogWindow then stores
    // nothing.
    if (!logWindow.list) return -1;
    SendMessageA(logWindow.list, WM_SETFONT, reinterpret_cast<WPARAM>(ListFont()), FALSE);
    logWindow.skippedLinksSwitch = CreateWindowExA(
        0, "BUTTON", kSkippedLinksSwitchText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
        0, 0, 0, 0, window, reinterpret_cast<HMENU>(kSkippedLinksSwitchId), app.instance, nullptr);
    if (!logWindow.skippedLinksSwitch) return -1;
    SendMessageA(logWindow.skippedLinksSwitch, WM_SETFONT, reinterpret_cast<WPARAM>(ListFont()),
                 FALSE);
    // The switch keeps its state while the window is closed.
    const bool shown = app.log && app.log->Lines().ShowsSkippedLinks();
    // Taken from the log, so the box matches the log's setting whenever the window is opened.
    SendMessageA(logWindow.skippedLinksSwitch, BM_SETCHECK, shown ? BST_CHECKED : BST_UNCHECKED, 0);
    return 0;
}

// The switch above the list, the list below it.
LRESULT OnLogSize(int width, int height) {
    const AppState& app = *logWindow.app;
    // For a 640 by 320 client at 96 DPI, the switch sits at x 6, 634 wide and 22 high, and the
    // list fills y 22 to 320.
    const int switchHeight = app.pixels(kSwitchHeight);
    const int indent = app.pixels(kSwitchIndent);
    if (logWindow.skippedLinksSwitch) {
        MoveWindow(logWindow.skippedLinksSwitch, indent, 0, width - indent, switchHeight, TRUE);
    }
    if (logWindow.list) {
        MoveWindow(logWindow.list, 0, switchHeight, width, height - switchHeight, TRUE);
    }
    return 0;
}

LRESULT OnLogCommand(int id, int code) {
    const AppState& app = *logWindow.app;
    if (id != kSkippedLinksSwitchId || code != BN_CLICKED || !app.log) return 0;
    // An auto checkbox has already toggled itself when BN_CLICKED arrives, so this reads the new
    // state.
    const LRESULT state = SendMessageA(logWindow.skippedLinksSwitch, BM_GETCHECK, 0, 0);
    app.log->ShowSkippedLinks(state == BST_CHECKED);
    return 0;
}

LRESULT OnLogMeasureItem(MEASUREITEMSTRUCT* item) {
    // The row height follows the list's font, measured on a screen DC, plus one pixel of spacing.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, ListFont());
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    item->itemHeight = static_cast<UINT>(metrics.tmHeight + 1);
    return TRUE;
}

LRESULT OnLogDrawItem(const DRAWITEMSTRUCT* item) {
    const AppState& app = *logWindow.app;
    // itemID -1 means an empty list asking for focus drawing, so there is nothing to draw.
    if (item->itemID == static_cast<UINT>(-1) || !app.log) return TRUE;
    // With LBS_NOSEL there is no selection colour, so every row gets the plain window background.
    FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_WINDOW));
    // Only the one line being painted is copied out of the log.
    const std::string line = app.log->Lines().LineAt(item->itemID);
    RECT text = item->rcItem;
    text.left += app.pixels(kTextIndent);
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, GetSysColor(COLOR_WINDOWTEXT));
    DrawTextA(item->hDC, line.c_str(), static_cast<int>(line.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    return TRUE;
}

LRESULT OnLogDestroy() {
    // Null handles afterwards make SyncLogWindow a no-op until the window is opened again.
    logWindow = LogWindowState();
    return 0;
}

LRESULT CALLBACK LogWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnLogCreate(window, *reinterpret_cast<const CREATESTRUCTA*>(lParam));
        case WM_SIZE:
            return OnLogSize(LOWORD(lParam), HIWORD(lParam));
        case WM_COMMAND:
            return OnLogCommand(LOWORD(wParam), HIWORD(wParam));
        case WM_MEASUREITEM:
            return OnLogMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        case WM_DRAWITEM:
            return OnLogDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        case WM_DESTROY:
            return OnLogDestroy();
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

void ShowLogWindow(AppState& app) {
    if (!logWindow.window) {
        RegisterLogWindowClass(app.instance);
        // Owned by the main window: above it, and gone with it.
        HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, kLogWindowClass, kLogWindowTitle,
                                      WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                                      app.pixels(kLogWindowWidth), app.pixels(kLogWindowHeight),
                                      app.mainWindow, nullptr, app.instance, &app);
        if (!window) return;
        // Stored only after creation returns, so it stays null during WM_CREATE.
        logWindow.window = window;
        CentreOnOwner(window);
        // Queued lines are taken into the log before the first sync, so the new window shows them.
        if (app.log) app.log->TakeQueuedLines();
        if (app.log) SyncLogWindow(*app.log);
    }
    ShowWindow(logWindow.window, SW_SHOWNORMAL);
    SetForegroundWindow(logWindow.window);
}

void SyncLogWindow(const AppLog& log) {
    if (!logWindow.list) return;
    HWND list = logWindow.list;
    // New lines scroll into view while the last line is in view; a reader who
    // scrolled back keeps his place.
    const LRESULT before = SendMessageA(list, LB_GETCOUNT, 0, 0);
    // Following means the list was empty or its last line was in view. With 100 lines, a top of 80
    // and 20 visible rows, 80 + 20 >= 100 follows; with a top of 50 it does not.
    const LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
    const LRESULT rowHeight = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    RECT client = {};
    GetClientRect(list, &client);
    const LRESULT rows = rowHeight > 0 ? client.bottom / rowHeight : 0;
    const bool following = before <= 0 || top + rows >= before;
    const LRESULT count = static_cast<LRESULT>(log.Lines().LineCount());
    SendMessageA(list, LB_SETCOUNT, static_cast<WPARAM>(count), 0);
    if (following && count > 0) {
        // Asking for the last index as top scrolls as far down as the list allows.
        SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(count - 1), 0);
    } else if (!following) {
        // The reader's top line is set again explicitly after the count changes.
        SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    }
    // Repaints every row, because dropping the oldest lines changes which text sits at each index
    // while the count may stay the same.
    InvalidateRect(list, nullptr, TRUE);
}

HWND LogWindow() { return logWindow.window; }

HWND LogWindowList() { return logWindow.list; }

// Handles for tests, null while the window is closed.
HWND LogWindowSkippedLinksSwitch() { return logWindow.skippedLinksSwitch; }

void CloseLogWindow() {
    if (logWindow.window && IsWindow(logWindow.window)) DestroyWindow(logWindow.window);
    // Reset here as well as in WM_DESTROY, so the struct is also cleared when the window was
    // already gone.
    logWindow = LogWindowState();
}
