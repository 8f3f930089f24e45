// The main window as start-up leaves it, and what it does with each of its
// messages: commands, sizes, the tray icon, tooltips and the wheel.

#include "app/main_window.h"

#include <windows.h>
// Built on the types of <windows.h>, so after it.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "app/log_window.h"
#include "app/open_path.h"
#include "app/version.h"
#include "app/window_title.h"
#include "tests/app/app_test_support.h"
#include "tests/support/fixture_tree.h"
#include "view/view_window_win32.h"
#include "view/zoom_view.h"

namespace {

// The running program's state, which the fixture starts and shuts down.
AppState& app = RunningProgram::app;

class MainWindowTest : public RunningProgram {};

// The drives as the system lists them, "C:" style.
std::vector<std::string> SystemDrives() {
    char buffer[1024] = {};
    GetLogicalDriveStringsA(sizeof buffer, buffer);
    std::vector<std::string> drives;
    for (const char* drive = buffer; *drive; drive += lstrlenA(drive) + 1) {
        drives.emplace_back(drive, lstrlenA(drive) - 1);
    }
    return drives;
}

// One line per entry: its text, then its id, " greyed", " default" and " checked" as
// they apply; "-" for a separator; a pop-up's entries follow it, indented.
void DescribeMenu(HMENU menu, const std::string& indent, std::vector<std::string>* lines) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        MENUITEMINFOA item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
        item.dwTypeData = text;
        item.cch = sizeof text;
        ASSERT_TRUE(GetMenuItemInfoA(menu, i, TRUE, &item));
        if (item.fType & MFT_SEPARATOR) {
            lines->push_back(indent + "-");
            continue;
        }
        std::string line = indent + text;
        if (item.hSubMenu) {
            lines->push_back(line + ":");
            DescribeMenu(item.hSubMenu, indent + "  ", lines);
            continue;
        }
        line += " " + std::to_string(item.wID);
        if (item.fState & MFS_GRAYED) line += " greyed";
        if (item.fState & MFS_DEFAULT) line += " default";
        if (item.fState & MFS_CHECKED) line += " checked";
        lines->push_back(line);
    }
}

std::vector<std::string> MenuLines(HMENU menu) {
    std::vector<std::string> lines;
    DescribeMenu(menu, "", &lines);
    return lines;
}

bool ButtonEnabled(int command) {
    return SendMessageA(app.toolbar, TB_ISBUTTONENABLED, command, 0) != 0;
}

std::string Status(int part) { return StatusPart(app.statusBar, part); }

RECT RectInClient(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND_DESKTOP, app.mainWindow, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool ScanEnded() { return !app.document->ScansRunning(); }

std::string Title() {
    char text[1100] = {};
    GetWindowTextA(app.mainWindow, text, sizeof text);
    return text;
}

// A copy of the program's icon record, to ask the shell about the icon.
bool TrayIconThere() {
    NOTIFYICONDATAA icon = app.trayIcon;
    return Shell_NotifyIconA(NIM_MODIFY, &icon) != FALSE;
}

// What "Check for updates" handed to the shell.
struct ShellCall {
    int count = 0;
    HWND window = nullptr;
    std::string verb, file;
    bool parameters = false;
};
ShellCall shellCall;

HINSTANCE WINAPI RecordShellCall(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR,
                                 INT) {
    ++shellCall.count;
    shellCall.window = window;
    shellCall.verb = verb ? verb : "";
    shellCall.file = file ? file : "";
    shellCall.parameters = parameters != nullptr;
    return reinterpret_cast<HINSTANCE>(33);  // success, as the shell reports it
}

TEST_F(MainWindowTest, StartsAsTheUserFirstSeesIt) {
    HWND window = FindWindowA("Vellumap", "Vellumap");
    EXPECT_EQ(window, app.mainWindow);
    RECT outer;
    GetWindowRect(app.mainWindow, &outer);
    EXPECT_EQ(outer.right - outer.left, 800);
    EXPECT_EQ(outer.bottom - outer.top, 400);
    EXPECT_TRUE(IsWindowVisible(app.mainWindow));

    EXPECT_EQ(GetDlgCtrlID(app.toolbar), 998);
    EXPECT_EQ(GetDlgCtrlID(app.statusBar), 999);
    EXPECT_EQ(Status(0), "Ready");
    EXPECT_EQ(Status(1), "");
    EXPECT_TRUE(ButtonEnabled(IDM_SCAN));
    EXPECT_FALSE(ButtonEnabled(IDM_CANCEL_SCAN));
    EXPECT_FALSE(GetMenuState(GetMenu(app.mainWindow), IDM_SCAN, MF_BYCOMMAND) & MF_GRAYED);

    // An unscanned "C:" in the map view below the toolbar.
    EXPECT_EQ(FindWindowExA(app.mainWindow, nullptr, "ZizodizIvuVuvid", nullptr), app.viewWindow);
    ASSERT_NE(app.document->Root(), nullptr);
    EXPECT_STREQ(app.document->Root()->path.Text(), "C:");
    EXPECT_FALSE(app.document->IsComplete());
    // The empty map says how to start, in words drawn across its middle row.
    ASSERT_NE(MapView(), nullptr);
    EXPECT_TRUE(MapView()->GuideShown());
    HDC map = ViewPictureContext(app.viewWindow, ViewPicture::Map);
    int guidePixels = 0;
    for (int y = MapView()->Height() / 2 - 8; y < MapView()->Height() / 2 + 8; ++y) {
        for (int x = 0; x < MapView()->Width(); ++x) {
            guidePixels += GetPixel(map, x, y) == RGB(200, 200, 200) ? 1 : 0;
        }
    }
    EXPECT_GT(guidePixels, 50);

    EXPECT_EQ(app.trayIcon.cbSize, 88u);
    EXPECT_STREQ(app.trayIcon.szTip, "Vellumap");
    EXPECT_EQ(app.trayIcon.uCallbackMessage, static_cast<UINT>(WM_USER + 1));
    NOTIFYICONDATAA icon = app.trayIcon;
    EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &icon)) << "no tray icon";
}

// The handlers reach the state through the main window alone: its controls
// answer for none, and a window it owns finds it through its owner.
TEST_F(MainWindowTest, OnlyTheMainWindowHoldsTheStateItWasCreatedWith) {
    EXPECT_EQ(AppOf(app.mainWindow), &app);
    for (HWND other : {app.toolbar, app.statusBar, app.viewWindow, HWND(nullptr)}) {
        EXPECT_EQ(AppOf(other), nullptr);
        EXPECT_EQ(AppOfOwner(other), nullptr);
    }
    SendMessageA(app.mainWindow, WM_COMMAND, IDM_SHOW_LOG, 0);
    ASSERT_NE(LogWindow(), nullptr);
    EXPECT_EQ(AppOf(LogWindow()), nullptr);
    EXPECT_EQ(AppOfOwner(LogWindow()), &app);
    CloseLogWindow();
}

TEST_F(MainWindowTest, MenusHoldEveryEntryInOrder) {
    std::vector<std::string> expected = {"&File:"};
    const std::vector<std::string> drives = SystemDrives();
    ASSERT_FALSE(drives.empty());
    for (size_t i = 0; i < drives.size(); ++i) {
        expected.push_back("  " + drives[i] + " " + std::to_string(30122 + i));
    }
    const std::vector<std::string> rest = {
        "  Browse ... 40021",
        "  &Open saved scan... 40023",
        "  &Save scan... 40024 greyed",
        "  &Compare with saved scan... 40025 greyed",
        "  &Exit 40002",
        "Edit:",
        "  (spare 1) 40004",
        "  Scan &folder... 40005",
        "&Options:",
        "  &Download Manager... 40010 greyed",
        "  -",
        "  &Settings... 40007",
        "&Window:",
        "  &Show 40003",
        "  Always on &Top 40014",
        "  Minimized &Mode 40015 checked",
        "  -",
        "  &Log:",
        "    &Show log window 40017",
        "    &Clear log window 40012 greyed",
        "    &Write to file 40013",
        "  &Largest files 40022",
        "Help:",
        "  Help ... 40019",
        "  Check for updates 40018",
        "  &About 40001",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(MenuLines(GetMenu(app.mainWindow)), expected);

    const std::vector<std::string> tray = {"&About Vellumap... 40001 default", "-", "&Show 40003",
                                           "-", "&Exit 40002"};
    EXPECT_EQ(MenuLines(app.trayMenu), tray);
}

TEST_F(MainWindowTest, ScanCommandScansTheRootAgainAndCancelStopsIt) {
    FixtureTree fixture;
    fixture.AddFolder("sub");
    fixture.AddFile("sub/a.bin", 3000);
    fixture.AddFile("b.bin", 1000);
    auto* root = new FolderNode;
    root->path.Assign(fixture.Root().c_str());
    app.document->SetRoot(root);

    EXPECT_EQ(SendMessageA(app.mainWindow, WM_COMMAND, IDM_SCAN, 0), 0);
    EXPECT_FALSE(MapView()->GuideShown());
    ASSERT_TRUE(PumpUntil(ScanEnded, 10000));
    PumpFor(50);
    EXPECT_EQ(Status(0), " 100%   Files: 2   Directories: 1");
    EXPECT_STREQ(app.document->Root()->path.Text(), fixture.Root().c_str());
    EXPECT_TRUE(app.document->IsComplete());
    // Part 1, the title and the tray's tip name the path scanned.
    EXPECT_EQ(Status(1), fixture.Root());
    EXPECT_EQ(Title(), fixture.Root() + " - Vellumap");
    char tip[64];
    FormatWindowTitle(fixture.Root().c_str(), tip, sizeof tip);
    EXPECT_STREQ(app.trayIcon.szTip, tip);
    EXPECT_TRUE(ButtonEnabled(IDM_SCAN));
    EXPECT_FALSE(ButtonEnabled(IDM_CANCEL_SCAN));

    // A tree large enough to be still scanning when the cancel comes.
    app.document->StartScan("Z:\\usr");
    ASSERT_TRUE(PumpUntil([] { return ButtonEnabled(IDM_CANCEL_SCAN); }, 5000));
    EXPECT_FALSE(ButtonEnabled(IDM_SCAN));
    EXPECT_EQ(SendMessageA(app.mainWindow, WM_COMMAND, IDM_CANCEL_SCAN, 0), 0);
    EXPECT_EQ(Status(0), "Scan cancelled");
    ASSERT_TRUE(PumpUntil(ScanEnded, 3000)) << "the cancelled scan went on";
    EXPECT_FALSE(app.document->IsComplete());
    PumpFor(50);
    // The title names the root whose partial map is shown.
    EXPECT_EQ(Status(1), "Z:\\usr");
    EXPECT_EQ(Title(), "Z:\\usr - Vellumap");
    EXPECT_STREQ(app.trayIcon.szTip, "Z:\\usr - Vellumap");
    EXPECT_TRUE(ButtonEnabled(IDM_SCAN));
    EXPECT_FALSE(ButtonEnabled(IDM_CANCEL_SCAN));
}

// Drive C: is large under Wine (the prefix links the user's home folders into
// it): the scan is cancelled once it holds the new root.
TEST_F(MainWindowTest, DriveEntryScansItsDrive) {
    const std::vector<std::string> drives = SystemDrives();
    size_t c = 0;
    while (c < drives.size() && drives[c] != "C:") ++c;
    ASSERT_LT(c, drives.size());

    SendMessageA(app.mainWindow, WM_COMMAND, IDM_FIRST_DRIVE + static_cast<int>(c), 0);
    ASSERT_TRUE(PumpUntil([] { return ButtonEnabled(IDM_CANCEL_SCAN); }, 5000));
    app.document->CancelScan();
    ASSERT_TRUE(PumpUntil(ScanEnded, 5000));

    EXPECT_STREQ(app.document->Root()->path.Text(), "C:");
}

TEST_F(MainWindowTest, WindowCommandsShowExitAndOpenTheProductPage) {
    ShowWindow(app.mainWindow, SW_HIDE);
    EXPECT_EQ(SendMessageA(app.mainWindow, WM_COMMAND, IDM_SHOW, 0), 0);
    EXPECT_TRUE(IsWindowVisible(app.mainWindow));

    // Exit only asks for the close, which comes through the queue.
    EXPECT_EQ(SendMessageA(app.mainWindow, WM_COMMAND, IDM_EXIT, 0), 0);
    MSG close;
    EXPECT_TRUE(PeekMessageA(&close, app.mainWindow, WM_CLOSE, WM_CLOSE, PM_REMOVE));

    shellCall = {};
    app.shellExecute = RecordShellCall;
    EXPECT_EQ(SendMessageA(app.mainWindow, WM_COMMAND, IDM_CHECK_FOR_UPDATES, 0), 0);
    app.shellExecute = ShellExecuteA;
    EXPECT_EQ(shellCall.count, 1);
    EXPECT_EQ(shellCall.window, app.mainWindow);
    EXPECT_EQ(shellCall.verb, "open");
    // The page itself, for the default browser: no command line around it.
    EXPECT_EQ(shellCall.file, VELLUMAP_PRODUCT_PAGE);
    EXPECT_EQ(shellCall.file.rfind("https://", 0), 0u);
    EXPECT_FALSE(shellCall.parameters);
}

// The picker opens centred on the main window, which stands away from the
// screen's centre.
TEST_F(MainWindowTest, BrowseCancelledStartsNoScan) {
    SetWindowPos(app.mainWindow, nullptr, 30, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // "Scan folder..." is Browse under another name.
    for (int command : {IDM_BROWSE, IDM_SCAN_FOLDER}) {
        SCOPED_TRACE(command);
        SendMessageA(app.statusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("before"));
        bool pickerShown = false;
        LONG offCentre = -1;
        const bool finished =
            RunDriven([command] { SendMessageA(app.mainWindow, WM_COMMAND, command, 0); },
                      [&] {
                          HWND picker = FindDialog(nullptr);
                          if (!picker) return false;
                          pickerShown = true;
                          offCentre = OffCentre(picker);
                          PostMessageA(picker, WM_COMMAND, IDCANCEL, 0);
                          return true;
                      });
        EXPECT_TRUE(finished);
        EXPECT_TRUE(pickerShown);
        EXPECT_LE(offCentre, 1);
        EXPECT_FALSE(app.document->ScansRunning());
        EXPECT_EQ(Status(0), "before");
    }
}

bool EntryChecked(int command) {
    return (GetMenuState(GetMenu(app.mainWindow), command, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

TEST_F(MainWindowTest, AlwaysOnTopKeepsTheWindowAboveOthersWhileChecked) {
    const auto topmost = [] {
        return (GetWindowLongA(app.mainWindow, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    };
    ASSERT_FALSE(topmost());
    ASSERT_FALSE(EntryChecked(IDM_ALWAYS_ON_TOP));
    for (bool expected : {true, false, true, false}) {
        EXPECT_EQ(SendMessageA(app.mainWindow, WM_COMMAND, IDM_ALWAYS_ON_TOP, 0), 0);
        EXPECT_EQ(topmost(), expected);
        EXPECT_EQ(EntryChecked(IDM_ALWAYS_ON_TOP), expected);
    }
}

TEST_F(MainWindowTest, MinimizedModeUncheckedLeavesTheWindowOnTheTaskbar) {
    for (bool hides : {true, false, true}) {
        SCOPED_TRACE(hides ? "checked" : "unchecked");
        EXPECT_EQ(EntryChecked(IDM_MINIMIZED_MODE), hides);
        ShowWindow(app.mainWindow, SW_MINIMIZE);
        PumpFor(50);
        EXPECT_TRUE(IsIconic(app.mainWindow));
        // Visible while minimised is a taskbar button; hidden, only the tray icon.
        EXPECT_EQ(IsWindowVisible(app.mainWindow) != FALSE, !hides);
        EXPECT_TRUE(TrayIconThere());
        ShowWindow(app.mainWindow, SW_RESTORE);
        PumpFor(50);
        EXPECT_TRUE(IsWindowVisible(app.mainWindow));
        EXPECT_FALSE(IsIconic(app.mainWindow));
        SendMessageA(app.mainWindow, WM_COMMAND, IDM_MINIMIZED_MODE, 0);
    }
    SendMessageA(app.mainWindow, WM_COMMAND, IDM_MINIMIZED_MODE, 0);
    EXPECT_TRUE(EntryChecked(IDM_MINIMIZED_MODE));
}

TEST_F(MainWindowTest, OtherCommandsDoNothing) {
    SendMessageA(app.statusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("before"));
    const int others[] = {IDM_DOWNLOAD_MANAGER, IDM_LAST_DRIVE + 1, IDM_FIRST_DRIVE - 1, 1};
    for (int command : others) {
        SCOPED_TRACE(command);
        bool opened = false;
        LRESULT result = -1;
        RunDriven(
            [command, &result] { result = SendMessageA(app.mainWindow, WM_COMMAND, command, 0); },
            [&opened] {
                opened = FindDialog(nullptr) != nullptr || PopupMenuShown();
                return true;
            },
            1000);
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(opened);
        EXPECT_FALSE(app.document->ScansRunning());
        EXPECT_TRUE(IsWindowVisible(app.mainWindow));
        EXPECT_EQ(Status(0), "before");
    }
}

TEST_F(MainWindowTest, MinimisingHidesAndRestoringPlacesControlsAnew) {
    const RECT toolbarBefore = RectInClient(app.toolbar);
    const double scale = MapView()->Scale();
    const double top = MapView()->Top();

    ShowWindow(app.mainWindow, SW_MINIMIZE);
    PumpFor(50);
    EXPECT_FALSE(IsWindowVisible(app.mainWindow)) << "minimised but still on screen";
    ShowWindow(app.mainWindow, SW_RESTORE);
    PumpFor(50);
    EXPECT_TRUE(IsWindowVisible(app.mainWindow));

    struct Size {
        const char* name;
        int width, height;  // 0: maximised
    };
    const Size sizes[] = {
        {"smaller", 700, 350}, {"larger", 900, 500}, {"maximised", 0, 0}, {"first", 800, 400}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.name);
        if (size.width == 0) {
            ShowWindow(app.mainWindow, SW_MAXIMIZE);
        } else {
            ShowWindow(app.mainWindow, SW_RESTORE);
            SetWindowPos(app.mainWindow, nullptr, 0, 0, size.width, size.height,
                         SWP_NOMOVE | SWP_NOZORDER);
        }
        PumpFor(50);
        RECT outer, client;
        GetWindowRect(app.mainWindow, &outer);
        GetClientRect(app.mainWindow, &client);
        if (size.width != 0) {
            EXPECT_EQ(outer.right - outer.left, size.width);
        }

        const RECT status = RectInClient(app.statusBar);
        EXPECT_EQ(status.bottom, client.bottom);
        EXPECT_EQ(status.left, 0);
        EXPECT_EQ(status.right, client.right);

        // The map window in the client area's frame; the map is its client area.
        const RECT view = RectInClient(app.viewWindow);
        EXPECT_EQ(view.left, 10);
        EXPECT_EQ(view.top, 50);
        EXPECT_EQ(view.right - view.left, client.right - 20);
        // It ends ten rows above the status bar, as it keeps ten from the sides.
        EXPECT_EQ(view.bottom, status.top - 10);
        RECT map;
        GetClientRect(app.viewWindow, &map);
        EXPECT_EQ(MapView()->Width(), map.right);
        EXPECT_EQ(MapView()->Height(), map.bottom);

        EXPECT_EQ(MapView()->Scale(), scale);
        EXPECT_EQ(MapView()->Top(), top);
        const RECT toolbar = RectInClient(app.toolbar);
        EXPECT_EQ(toolbar.bottom - toolbar.top, toolbarBefore.bottom - toolbarBefore.top);
        EXPECT_EQ(toolbar.top, toolbarBefore.top);
    }
}

BOOL WINAPI RefusingShell(DWORD, PNOTIFYICONDATAA) { return FALSE; }

// A restarted shell comes with an empty tray and says so with its broadcast;
// a shell that refuses the icon leaves no way back from a hidden window.
TEST_F(MainWindowTest, TrayIconComesBackAfterTheShellRestartsAndMinimiseNeedsIt) {
    const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    ASSERT_TRUE(TrayIconThere());
    NOTIFYICONDATAA lost = app.trayIcon;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &lost));
    ASSERT_FALSE(TrayIconThere());
    EXPECT_EQ(SendMessageA(app.mainWindow, taskbarCreated, 0, 0), 0);
    EXPECT_TRUE(TrayIconThere()) << "the icon did not come back";

    // Hidden behind the icon when the shell restarts and refuses it: the
    // window comes back on the taskbar, and minimising no longer hides it.
    ShowWindow(app.mainWindow, SW_MINIMIZE);
    PumpFor(50);
    ASSERT_FALSE(IsWindowVisible(app.mainWindow));
    NOTIFYICONDATAA gone = app.trayIcon;
    Shell_NotifyIconA(NIM_DELETE, &gone);
    app.shellNotifyIcon = RefusingShell;
    SendMessageA(app.mainWindow, taskbarCreated, 0, 0);
    app.shellNotifyIcon = Shell_NotifyIconA;
    PumpFor(50);
    EXPECT_TRUE(IsWindowVisible(app.mainWindow)) << "hidden with no icon to bring it back";
    EXPECT_TRUE(IsIconic(app.mainWindow));
    ShowWindow(app.mainWindow, SW_RESTORE);
    PumpFor(50);

    struct Shell {
        const char* name;
        bool refuses;
    } shells[] = {{"refusing the icon", true}, {"taking it again", false}};
    for (const Shell& shell : shells) {
        SCOPED_TRACE(shell.name);
        if (shell.refuses) app.shellNotifyIcon = RefusingShell;
        SendMessageA(app.mainWindow, taskbarCreated, 0, 0);
        app.shellNotifyIcon = Shell_NotifyIconA;
        ShowWindow(app.mainWindow, SW_MINIMIZE);
        PumpFor(50);
        EXPECT_TRUE(IsIconic(app.mainWindow));
        EXPECT_EQ(IsWindowVisible(app.mainWindow) != FALSE, shell.refuses)
            << "hidden without an icon to bring it back, or on screen with one";
        EXPECT_EQ(TrayIconThere(), !shell.refuses);
        ShowWindow(app.mainWindow, SW_RESTORE);
        PumpFor(50);
        EXPECT_TRUE(IsWindowVisible(app.mainWindow));
    }
}

TEST_F(MainWindowTest, TrayDoubleClickBringsTheWindowBackInFront) {
    ShowWindow(app.mainWindow, SW_MINIMIZE);
    PumpFor(50);
    ASSERT_FALSE(IsWindowVisible(app.mainWindow));

    EXPECT_EQ(SendMessageA(app.mainWindow, kTrayIconMessage, 1, WM_LBUTTONDBLCLK), 0);
    PumpFor(50);
    EXPECT_TRUE(IsWindowVisible(app.mainWindow));
    EXPECT_FALSE(IsIconic(app.mainWindow));
    EXPECT_EQ(GetForegroundWindow(), app.mainWindow);

    // Other mouse messages from the icon change nothing.
    ShowWindow(app.mainWindow, SW_HIDE);
    SendMessageA(app.mainWindow, kTrayIconMessage, 1, WM_MOUSEMOVE);
    SendMessageA(app.mainWindow, kTrayIconMessage, 1, WM_LBUTTONDOWN);
    EXPECT_FALSE(IsWindowVisible(app.mainWindow));
    ShowWindow(app.mainWindow, SW_SHOWNORMAL);
}

TEST_F(MainWindowTest, TrayRightClickShowsTheMenuUnlessAboutIsOpen) {
    // While the About dialog is open: no menu.
    enum { kOpening, kWatching, kClosing } step = kOpening;
    DWORD clicked = 0;
    bool menuWhileAboutOpen = false;
    const bool aboutRun =
        RunDriven([] { SendMessageA(app.mainWindow, WM_COMMAND, IDM_ABOUT, 0); },
                  [&] {
                      HWND about = FindDialog("About Vellumap v1.5.2");
                      if (step == kOpening && about) {
                          PostMessageA(app.mainWindow, kTrayIconMessage, 1, WM_RBUTTONDOWN);
                          clicked = GetTickCount();
                          step = kWatching;
                      } else if (step == kWatching) {
                          if (PopupMenuShown()) {
                              menuWhileAboutOpen = true;
                              EndMenu();
                          }
                          if (GetTickCount() - clicked > 300) {
                              PostMessageA(about, WM_COMMAND, IDCANCEL, 0);
                              step = kClosing;
                          }
                      }
                      return step == kClosing;
                  });
    EXPECT_TRUE(aboutRun);
    EXPECT_FALSE(menuWhileAboutOpen);

    // Closed again: the menu shows, with About as its default entry.
    bool menuShown = false;
    const bool menuRun =
        RunDriven([] { SendMessageA(app.mainWindow, kTrayIconMessage, 1, WM_RBUTTONDOWN); },
                  [&menuShown] {
                      if (!PopupMenuShown()) return false;
                      menuShown = true;
                      EndMenu();
                      return true;
                  });
    EXPECT_TRUE(menuRun);
    EXPECT_TRUE(menuShown);
}

TEST_F(MainWindowTest, TooltipsNameTheButtons) {
    HWND tips = reinterpret_cast<HWND>(SendMessageA(app.toolbar, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tips, nullptr);
    const struct {
        int command;
        const char* tip;
    } buttons[] = {{IDM_SCAN, "Scan drive"}, {IDM_CANCEL_SCAN, "Cancel scan"}};
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.tip);
        char text[80] = {};
        TTTOOLINFOA tool = {};
        tool.cbSize = sizeof tool;
        tool.hwnd = app.toolbar;
        tool.uId = button.command;
        tool.lpszText = text;
        SendMessageA(tips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
        EXPECT_STREQ(text, button.tip);
    }

    // Any other tool gets no text from the main window.
    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = tips;
    info.hdr.idFrom = IDM_SETTINGS;
    info.hdr.code = TTN_GETDISPINFOA;
    EXPECT_EQ(SendMessageA(app.mainWindow, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_STREQ(info.szText, "");
}

// A scanned tree of 4,000 bytes, fitted to the map as its scan leaves it.
class ScannedMainWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        fixture.AddFolder("sub");
        fixture.AddFile("sub/a.bin", 3000);
        fixture.AddFile("b.bin", 1000);
        app.document->StartScan(fixture.Root().c_str());
        ASSERT_TRUE(PumpUntil(ScanEnded, 10000));
        PumpFor(50);
        ASSERT_TRUE(app.document->IsComplete());
        root = app.document->Root();
    }

    // A screen point over the map's client area.
    static POINT MapPoint(int x, int y) {
        POINT point = {x, y};
        ClientToScreen(app.viewWindow, &point);
        return point;
    }

    FixtureTree fixture;
    FolderNode* root = nullptr;
};

TEST_F(ScannedMainWindowTest, WheelZoomsInForwardAndOutOtherwise) {
    // Zoomed in first, so that no step out reaches the whole tree.
    const POINT pointer = MapPoint(60, 100);
    for (int i = 0; i < 6; ++i) {
        SendMessageA(app.mainWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA),
                     MAKELPARAM(pointer.x, pointer.y));
    }
    const struct {
        int delta;
        double factor;
    } cases[] = {
        {120, ZoomView::kZoomIn},     {-120, ZoomView::kZoomOut}, {0, ZoomView::kZoomOut},
        {1, ZoomView::kZoomIn},       {480, ZoomView::kZoomIn},   {-1, ZoomView::kZoomOut},
        {-32768, ZoomView::kZoomOut}, {32767, ZoomView::kZoomIn},
    };
    for (const auto& wheel : cases) {
        SCOPED_TRACE(wheel.delta);
        const double before = MapView()->Scale();
        const double byte = MapView()->Top() + 100 / MapView()->Scale();
        SendMessageA(app.mainWindow, WM_MOUSEWHEEL,
                     MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(wheel.delta))),
                     MAKELPARAM(pointer.x, pointer.y));
        EXPECT_DOUBLE_EQ(MapView()->Scale(), before * wheel.factor);
        // About the pointer's row, given in screen coordinates.
        EXPECT_NEAR(MapView()->Top() + 100 / MapView()->Scale(), byte, 1e-9);
    }
    // Out to the whole tree, and no further.
    for (int i = 0; i < 20; ++i) SendMessageA(app.mainWindow, WM_MOUSEWHEEL, 0, 0);
    EXPECT_EQ(MapView()->Top(), 0.0);
    EXPECT_EQ(MapView()->Scale(), MapView()->SmallestScale());
}

// Maximised and restored, a fitted map fits the window again; zoomed, it
// keeps the byte at its top. Each time the pointer, resting over the map,
// is hovered anew.
TEST_F(ScannedMainWindowTest, ResizeFitsAgainWhileFittedAndHoversAtThePointer) {
    const POINT pointer = MapPoint(60, 40);
    ASSERT_TRUE(SetCursorPos(pointer.x, pointer.y));
    // What a mouse move would show where the pointer now is over the map.
    const auto hovered = [this] {
        POINT at = {};
        GetCursorPos(&at);
        ScreenToClient(app.viewWindow, &at);
        FolderNode* node = nullptr;
        return std::string(MapView()->NodeAt(at.x, at.y, &node, nullptr) ? node->path.Text()
                                                                         : root->path.Text());
    };
    PumpFor(50);  // the move that the pointer's jump may bring
    for (bool maximised : {true, false}) {
        SCOPED_TRACE(maximised ? "maximised" : "restored");
        SendMessageA(app.statusBar, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("stale"));
        // The size changes within the call; what the window's move under the
        // pointer may post comes only later.
        ShowWindow(app.mainWindow, maximised ? SW_MAXIMIZE : SW_RESTORE);
        EXPECT_EQ(Status(1), hovered());
        EXPECT_EQ(MapView()->Top(), 0.0);
        EXPECT_EQ(MapView()->Scale(), MapView()->Height() / 4000.0);
        PumpFor(50);
    }

    for (int i = 0; i < 4; ++i) {
        SendMessageA(app.mainWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA),
                     MAKELPARAM(pointer.x, pointer.y));
    }
    const double scale = MapView()->Scale();
    const double top = MapView()->Top();
    ASSERT_GT(top, 0.0);
    ShowWindow(app.mainWindow, SW_MAXIMIZE);
    PumpFor(50);
    EXPECT_EQ(MapView()->Scale(), scale);
    EXPECT_EQ(MapView()->Top(), top);
    ShowWindow(app.mainWindow, SW_RESTORE);
    PumpFor(50);
}

// The title names the scanned path in full when it fits, else its end, cut
// before a whole character, behind "...".
TEST(WindowTitleTest, NamesThePathOrItsEnd) {
    const std::string deep = "C:\\" + std::string(40, 'a') + "\\caf\xC3\xA9\\photos";
    const struct {
        const char* path;
        size_t size;
        std::string title;
        const char* lead;
    } cases[] = {
        {nullptr, 64, "Vellumap"},
        {"", 64, "Vellumap"},
        {"C:", 64, "C: - Vellumap"},
        {"Z:\\usr", 64, "Z:\\usr - Vellumap"},
        {deep.c_str(), 1100, deep + " - Vellumap"},
        {deep.c_str(), 64, "..." + deep.substr(deep.size() - 49) + " - Vellumap"},
        // The cut would fall inside the two bytes of the accented letter.
        {deep.c_str(), 23, "...\\photos - Vellumap"},
        {deep.c_str(), 24, "...\xC3\xA9\\photos - Vellumap"},
        {deep.c_str(), 12, "Vellumap"},
        // A scan's lead stays whole; the path is cut behind it.
        {"Z:\\usr", 64, "Scanning Z:\\usr - Vellumap", "Scanning "},
        {deep.c_str(), 64, "Scanning ..." + deep.substr(deep.size() - 40) + " - Vellumap",
         "Scanning "},
        {deep.c_str(), 21, "Vellumap", "Scanning "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.path ? c.path : "null") << " in " << c.size);
        char text[1100];
        std::memset(text, 'x', sizeof text);
        FormatWindowTitle(c.path, text, c.size, c.lead ? c.lead : "");
        EXPECT_EQ(text, c.title);
        EXPECT_LT(std::strlen(text), c.size);
    }
}

// The map takes the keys on a click and shows it by its frame; the keys move
// the hover, and Ctrl with the wheel zooms about the hovered node.
TEST_F(ScannedMainWindowTest, TheMapTakesTheKeysOnAClickAndShowsIt) {
    const auto frame = [] {
        HDC context = GetWindowDC(app.viewWindow);
        const COLORREF colour = GetPixel(context, 0, 0);
        ReleaseDC(app.viewWindow, context);
        return colour;
    };
    SetFocus(app.toolbar);
    PumpFor(50);
    ASSERT_EQ(GetFocus(), app.toolbar);
    EXPECT_NE(frame(), GetSysColor(COLOR_HIGHLIGHT));
    // On the root, which is fitted already.
    const LPARAM onRoot = MAKELPARAM(MapView()->ColumnMiddle(0), 20);
    SendMessageA(app.viewWindow, WM_LBUTTONDOWN, MK_LBUTTON, onRoot);
    SendMessageA(app.viewWindow, WM_LBUTTONUP, 0, onRoot);
    PumpFor(50);
    EXPECT_EQ(GetFocus(), app.viewWindow);
    EXPECT_EQ(frame(), GetSysColor(COLOR_HIGHLIGHT));
    // The main window hands the keys on to the map.
    SetFocus(app.mainWindow);
    EXPECT_EQ(GetFocus(), app.viewWindow);

    SendMessageA(app.viewWindow, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(Status(1), root->path.Text());
    SendMessageA(app.viewWindow, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(Status(1), fixture.Path("sub"));

    // The pointer's row is 0, sub's middle row is kept instead.
    const int32_t middle = MapView()->RowOf(root->ChildAt(0)->Size()) / 2;
    const double byte = MapView()->Top() + middle / MapView()->Scale();
    const POINT pointer = MapPoint(60, 0);
    SendMessageA(app.mainWindow, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA),
                 MAKELPARAM(pointer.x, pointer.y));
    EXPECT_GT(MapView()->Top(), 0.0);
    EXPECT_NEAR(MapView()->Top() + middle / MapView()->Scale(), byte, 1e-6);
    EXPECT_EQ(Status(1), fixture.Path("sub"));
}

// Paths dropped on the window, or given on the command line, which opens them
// the same way.
class OpenPathTest : public MainWindowTest {
protected:
    // Drops the paths through a real drop handle, as the shell hands it over.
    static void Drop(const std::vector<std::string>& paths) {
        size_t bytes = sizeof(DROPFILES) + 1;
        for (const std::string& path : paths) bytes += path.size() + 1;
        HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
        ASSERT_NE(drop, nullptr);
        auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
        files->pFiles = sizeof(DROPFILES);
        char* name = reinterpret_cast<char*>(files + 1);
        for (const std::string& path : paths) {
            std::memcpy(name, path.c_str(), path.size() + 1);
            name += path.size() + 1;
        }
        GlobalUnlock(drop);
        // The window finishes the drop, which frees the handle.
        SendMessageA(app.mainWindow, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    }

    void WriteFile(const std::string& relative, const std::string& text) {
        FILE* file = std::fopen(fixture.Path(relative).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }

    FixtureTree fixture;
};

TEST_F(OpenPathTest, ADroppedFolderIsScannedAndOnlyTheFirstItemCounts) {
    fixture.AddFolder("first");
    fixture.AddFile("first/a.bin", 3000);
    fixture.AddFolder("second");
    Drop({fixture.Path("first"), fixture.Path("second")});
    ASSERT_TRUE(PumpUntil(ScanEnded, 10000));
    PumpFor(50);
    ASSERT_TRUE(app.document->IsComplete());
    EXPECT_EQ(app.document->Root()->path.Text(), fixture.Path("first"));
    EXPECT_EQ(app.document->Root()->Size(), 3000.0);
}

TEST_F(OpenPathTest, ASavedScanIsShownAsTheMap) {
    WriteFile("old.vscan",
              "{\"format\":\"vellumap-scan\",\"version\":1,\"path\":\"C:\\\\saved\","
              "\"time\":\"2026-06-11T08:00:00Z\",\"bytes\":4000,\"files\":3,\"folders\":1}\n"
              "{\"depth\":0,\"name\":\"\",\"subfolders\":1,\"files\":1,\"bytes\":1000}\n"
              "{\"depth\":1,\"name\":\"sub\",\"subfolders\":0,\"files\":2,\"bytes\":3000}\n");
    for (bool dropped : {true, false}) {
        SCOPED_TRACE(dropped ? "dropped" : "given");
        if (dropped) {
            Drop({fixture.Path("old.vscan")});
        } else {
            OpenPath(app, fixture.Path("old.vscan").c_str());
        }
        EXPECT_FALSE(app.document->ScansRunning());
        const FolderNode* root = app.document->Root();
        ASSERT_NE(root, nullptr);
        EXPECT_STREQ(root->path.Text(), "C:\\saved");
        ASSERT_EQ(root->ChildCount(), 1);
        EXPECT_STREQ(root->ChildAt(0)->path.Text(), "C:\\saved\\sub");
        // Laid out and fitted: the subfolder first, the whole tree in view.
        EXPECT_EQ(root->ChildAt(0)->position, 0.0);
        EXPECT_EQ(MapView()->Top(), 0.0);
        EXPECT_EQ(MapView()->Scale(), MapView()->Height() / 4000.0);
        EXPECT_EQ(Status(0), "Files: 3   Directories: 1");
        EXPECT_EQ(Status(1), "C:\\saved");
    }
}

TEST_F(OpenPathTest, WhatIsNeitherFolderNorSavedScanLeavesEverythingAsItWas) {
    WriteFile("notes.txt", "not a saved scan\n");
    fixture.AddFolder("100% sure");
    // A file that is not a saved scan is refused at its first line.
    const struct {
        std::string path;
        std::string status;
        bool reasonFollows;
    } cases[] = {
        {fixture.Path("missing"), "Cannot open " + fixture.Path("missing"), false},
        {fixture.Path("notes.txt"), "Cannot open " + fixture.Path("notes.txt") + ":1: ", true},
        {fixture.Path("100% sure") + "\\gone",
         "Cannot open " + fixture.Path("100% sure") + "\\gone", false},
        {"", "Cannot open ", false},
    };
    const FolderNode* root = app.document->Root();
    for (const auto& c : cases) {
        const std::string& path = c.path;
        SCOPED_TRACE(path);
        SendMessageA(app.statusBar, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>("kept"));
        OpenPath(app, path.c_str());
        PumpFor(20);
        const std::string status = Status(0);
        if (c.reasonFollows) {
            EXPECT_EQ(status.rfind(c.status, 0), 0u) << status;
        } else {
            EXPECT_EQ(status, c.status);
        }
        EXPECT_EQ(Status(1), "kept");
        EXPECT_FALSE(app.document->ScansRunning());
        EXPECT_EQ(app.document->Root(), root);
    }
    // A path too long for the status text is cut, visibly.
    const std::string longPath = fixture.Path(std::string(1100, 'x'));
    OpenPath(app, longPath.c_str());
    PumpFor(20);
    const std::string shown = Status(0);
    EXPECT_EQ(shown.size(), 1027u);
    EXPECT_EQ(shown.compare(shown.size() - 3, 3, "..."), 0);
}

}  // namespace
