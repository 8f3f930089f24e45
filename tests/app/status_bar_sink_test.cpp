/*
 * Checks StatusBarSink and the program-wide SetStatusText and SetScanControls against a test
 * window that has a File menu, a toolbar and a two-part status bar. TestWindowProc passes the
 * wake-up message and kStatusTextTimer's WM_TIMER to the sink's ShowPostedTexts, as the main
 * window does. Each test installs the sink with SetStatusSink, and TearDown clears it before the
 * fixture frees the sink. Texts set on this thread show at once, while texts from worker threads
 * show only once this thread serves its messages. One test subclasses the status bar to count
 * SB_SETTEXTA and so bound how often texts are shown.
 */
#include "app/status_bar_sink.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>

#include "app/command_ids.h"
#include "app/main_window.h"
#include "app/scan_status_texts.h"
#include "foundation/number_format.h"
#include "foundation/status_output.h"
#include "model/scan_reports.h"

namespace {

// Deleters that let unique_ptr destroy windows and menus and close handles.
struct WindowDestroyer {
    void operator()(HWND window) const { DestroyWindow(window); }
};
struct MenuDestroyer {
    void operator()(HMENU menu) const { DestroyMenu(menu); }
};
struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using OwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;
using OwnedMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDestroyer>;
using OwnedHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// The class name and the child IDs of the test window, its toolbar and its status bar.
const char kWindowClassName[] = "VellumapStatusBarSinkTest";
const int kToolbarId = 1;
const int kStatusBarId = 2;

// The sink under test: the test window hands it the wake-ups and the timer,
// as the main window does.
StatusBarSink* wokenSink = nullptr;

// Anything other than the sink's wake-up or its timer goes to DefWindowProcA, and so do those two
// while no sink is set.
LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (wokenSink &&
        (message == kStatusTextMessage || (message == WM_TIMER && wParam == kStatusTextTimer))) {
        wokenSink->ShowPostedTexts();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Counts the texts the status bar is given, whoever gives them.
WNDPROC statusBarProc = nullptr;
// Reset to 0 before a measurement, since it counts from the moment the subclass is installed.
int textsSet = 0;

// Every message, counted or not, is passed on to the status bar's original procedure.
LRESULT CALLBACK CountingStatusBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == SB_SETTEXTA) ++textsSet;
    return CallWindowProcA(statusBarProc, window, message, wParam, lParam);
}

// Registers the test class for the fixture's lifetime. Copying is deleted so that only one owner
// unregisters, and the destructor unregisters only after a successful registration.
class RegisteredWindowClass {
public:
    RegisteredWindowClass() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = kWindowClassName;
        registered = RegisterClassA(&windowClass) != 0;
    }
    ~RegisteredWindowClass() {
        if (registered) {
            UnregisterClassA(kWindowClassName, GetModuleHandleA(nullptr));
        }
    }
    RegisteredWindowClass(const RegisteredWindowClass&) = delete;
    RegisteredWindowClass& operator=(const RegisteredWindowClass&) = delete;

    bool IsRegistered() const { return registered; }

private:
    bool registered = false;
};

// Drains the queue without waiting, and PeekMessageA also delivers messages that other threads
// send to this thread's windows.
void PumpPendingMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Pumps until the condition holds; false when the time ran out.
template <typename Condition>
bool PumpUntil(Condition condition, DWORD timeout = 5000) {
    // The unsigned subtraction stays right when the tick count wraps. Each round waits at most 10
    // ms for input before draining the queue, and the condition is tested before the first wait.
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeout) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        PumpPendingMessages();
    }
    return true;
}

// A worker that sends to our windows blocks until this thread handles the
// message, so a plain join here would never return.
void RunOnWorkerWhilePumping(void (*work)()) {
    // A manual-reset event stays signalled once set, so the wait below cannot miss it.
    OwnedHandle finished(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    ASSERT_NE(finished, nullptr);
    HANDLE finishedEvent = finished.get();
    std::thread worker([work, finishedEvent] {
        work();
        SetEvent(finishedEvent);
    });
    for (;;) {
        // QS_ALLINPUT includes messages sent from the worker, so every SendMessage it makes is
        // served here, and the join comes only after the event is set.
        const DWORD woken =
            MsgWaitForMultipleObjects(1, &finishedEvent, FALSE, INFINITE, QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0) {
            break;
        }
        PumpPendingMessages();
    }
    worker.join();
}

class StatusBarSinkTest : public testing::Test {
protected:
    void SetUp() override {
        // ICC_BAR_CLASSES registers the toolbar and status bar classes.
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&controls));
        ASSERT_TRUE(windowClass.IsRegistered());
        HINSTANCE instance = GetModuleHandleA(nullptr);

        OwnedMenu menuBar(CreateMenu());
        OwnedMenu fileMenu(CreatePopupMenu());
        ASSERT_NE(menuBar, nullptr);
        ASSERT_NE(fileMenu, nullptr);
        ASSERT_TRUE(AppendMenuA(fileMenu.get(), MF_STRING, IDM_SCAN, "&Scan"));
        ASSERT_TRUE(AppendMenuA(fileMenu.get(), MF_STRING, IDM_CANCEL_SCAN, "&Cancel scan"));
        ASSERT_TRUE(AppendMenuA(menuBar.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(fileMenu.get()),
                                "&File"));
        // The menus are released only after they are attached; until then the OwnedMenu objects
        // destroy them when an ASSERT fails.
        fileMenu.release();  // the menu bar owns it now

        mainWindow.reset(CreateWindowExA(0, kWindowClassName, "Status bar sink test",
                                         WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 640,
                                         480, nullptr, menuBar.get(), instance, nullptr));
        ASSERT_NE(mainWindow, nullptr);
        menuBar.release();  // destroyed with the window now

        toolbar.reset(CreateWindowExA(
            0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_LIST, 0, 0, 0, 0,
            mainWindow.get(), reinterpret_cast<HMENU>(kToolbarId), instance, nullptr));
        ASSERT_NE(toolbar, nullptr);
        // The toolbar needs the TBBUTTON size before buttons are added.
        SendMessageA(toolbar.get(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        char scanLabel[] = "Scan";
        char cancelLabel[] = "Cancel";
        TBBUTTON buttons[2] = {};
        buttons[0] = {I_IMAGENONE,
                      IDM_SCAN,
                      TBSTATE_ENABLED,
                      BTNS_BUTTON,
                      {},
                      0,
                      reinterpret_cast<INT_PTR>(scanLabel)};
        // The idle state: nothing to cancel.
        buttons[1] = {I_IMAGENONE,
                      IDM_CANCEL_SCAN,
                      0,
                      BTNS_BUTTON,
                      {},
                      0,
                      reinterpret_cast<INT_PTR>(cancelLabel)};
        ASSERT_TRUE(
            SendMessageA(toolbar.get(), TB_ADDBUTTONSA, 2, reinterpret_cast<LPARAM>(buttons)));

        statusBar.reset(CreateWindowExA(
            0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
            mainWindow.get(), reinterpret_cast<HMENU>(kStatusBarId), instance, nullptr));
        ASSERT_NE(statusBar, nullptr);
        // Part 0 ends at 300 pixels, and -1 stretches part 1 to the right edge.
        int partEdges[2] = {300, -1};
        ASSERT_TRUE(
            SendMessageA(statusBar.get(), SB_SETPARTS, 2, reinterpret_cast<LPARAM>(partEdges)));

        // Messages left from creating the controls are handled before the sink exists.
        PumpPendingMessages();
        sink = std::make_unique<StatusBarSink>(mainWindow.get(), toolbar.get(), statusBar.get());
        // From here on, the test window forwards wake-ups and timer ticks to this sink.
        wokenSink = sink.get();
    }

    void TearDown() override {
        // Clears the program-wide pointer before the fixture's sink is destroyed; sink, declared
        // last, goes first.
        SetStatusSink(nullptr);
        wokenSink = nullptr;
    }

    std::string PartText(int part) const {
        // The low word holds the length and the high word the drawing type. One extra byte holds
        // the terminator, and the text is then cut to the length copied.
        const LRESULT lengthAndType = SendMessageA(statusBar.get(), SB_GETTEXTLENGTHA, part, 0);
        std::string text(LOWORD(lengthAndType) + 1, '\0');
        const LRESULT copied =
            SendMessageA(statusBar.get(), SB_GETTEXTA, part, reinterpret_cast<LPARAM>(&text[0]));
        text.resize(LOWORD(copied));
        return text;
    }

    bool ButtonEnabled(int command) const {
        return SendMessageA(toolbar.get(), TB_ISBUTTONENABLED, command, 0) != 0;
    }

    bool ScanMenuItemEnabled() const {
        // GetMenuState returns -1 when the entry is missing, and that value also has MF_GRAYED
        // set, hence the separate check.
        const UINT state = GetMenuState(GetMenu(mainWindow.get()), IDM_SCAN, MF_BYCOMMAND);
        EXPECT_NE(state, static_cast<UINT>(-1)) << "menu item missing";
        return (state & MF_GRAYED) == 0;
    }

    void ExpectIdleControls() const {
        EXPECT_TRUE(ScanMenuItemEnabled());
        EXPECT_TRUE(ButtonEnabled(IDM_SCAN));
        EXPECT_FALSE(ButtonEnabled(IDM_CANCEL_SCAN));
    }

    void ExpectScanningControls() const {
        EXPECT_FALSE(ScanMenuItemEnabled());
        EXPECT_FALSE(ButtonEnabled(IDM_SCAN));
        EXPECT_TRUE(ButtonEnabled(IDM_CANCEL_SCAN));
    }

    // Declared in destruction order: children, then their parent, then the class.
    RegisteredWindowClass windowClass;
    OwnedWindow mainWindow;
    OwnedWindow toolbar;
    OwnedWindow statusBar;
    std::unique_ptr<StatusBarSink> sink;
};

TEST_F(StatusBarSinkTest, WithoutSinkOrStatusBarNothingChanges) {
    SendMessageA(statusBar.get(), SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("Ready"));

    {
        SCOPED_TRACE("no sink");
        // With no sink installed, SetStatusText returns 0. A sink without controls accepts the
        // text and returns 1, yet the bar and controls are left unchanged in both cases.
        EXPECT_EQ(SetStatusText(0, "Scanning %s", "C:\\"), 0);
        SetScanControls(true);
        EXPECT_EQ(PartText(0), "Ready");
        ExpectIdleControls();
    }
    {
        // The main window installs its sink before it has created the controls.
        SCOPED_TRACE("sink without controls");
        StatusBarSink beforeControls(nullptr, nullptr, nullptr);
        SetStatusSink(&beforeControls);
        EXPECT_EQ(SetStatusText(0, "Scanning %s", "C:\\"), 1);
        SetScanControls(true);
        SetStatusSink(nullptr);
        EXPECT_EQ(PartText(0), "Ready");
        ExpectIdleControls();
    }
}

TEST_F(StatusBarSinkTest, EachPartShowsItsOwnText) {
    SetStatusSink(sink.get());

    // "%%" prints one percent sign, and a return of 1 means the sink took the text.
    EXPECT_EQ(SetStatusText(0, " 100%%   Files: %s   Directories: %s", "1,234", "56"), 1);
    EXPECT_EQ(SetStatusText(1, "%s", "C:\\Windows\\System32"), 1);
    EXPECT_EQ(PartText(0), " 100%   Files: 1,234   Directories: 56");
    EXPECT_EQ(PartText(1), "C:\\Windows\\System32");

    // Setting part 1 leaves part 0's text untouched.
    SetStatusText(1, "%u selected", 3u);
    EXPECT_EQ(PartText(0), " 100%   Files: 1,234   Directories: 56");
    EXPECT_EQ(PartText(1), "3 selected");
}

TEST_F(StatusBarSinkTest, OverlongPathArrivesCut) {
    SetStatusSink(sink.get());
    std::string path = "C:";
    // Appends "\folder" with the current length until the path passes 5000 characters: "C:"
    // becomes "C:\folder2", then "C:\folder2\folder10", and so on.
    while (path.size() < 5000) {
        path += "\\folder" + std::to_string(path.size());
    }

    SetStatusText(1, "%s", path.c_str());

    const std::string shown = PartText(1);
    // The shown text is shorter than kStatusTextBytes, ends with "...", and matches the path's
    // start.
    EXPECT_LT(shown.size(), static_cast<size_t>(kStatusTextBytes));
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    EXPECT_EQ(path.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0);
}

TEST_F(StatusBarSinkTest, ScanControlsFollowTheScanState) {
    SetStatusSink(sink.get());

    SetScanControls(true);
    {
        SCOPED_TRACE("scan started");
        ExpectScanningControls();
    }
    SetScanControls(false);
    {
        SCOPED_TRACE("scan ended");
        ExpectIdleControls();
    }
    SetScanControls(true);
    {
        SCOPED_TRACE("second scan started");
        ExpectScanningControls();
    }
}

TEST_F(StatusBarSinkTest, ScanThreadReachesTheControls) {
    // Shown, so that painting interleaves with the worker's messages as in the
    // program. Only here: destroying a shown window costs Wine two seconds.
    ShowWindow(mainWindow.get(), SW_SHOWNOACTIVATE);
    UpdateWindow(mainWindow.get());
    SetStatusSink(sink.get());

    RunOnWorkerWhilePumping([] {
        SetScanControls(true);
        // Each text lives on the worker's stack only until the call returns.
        for (int files = 0; files <= 200; ++files) {
            SetStatusText(1, "Files: %d", files);
        }
        SetStatusText(0, "%d%%", 40);
    });

    // The last texts may still wait for their turn.
    EXPECT_TRUE(PumpUntil([this] { return PartText(1) == "Files: 200"; })) << PartText(1);
    EXPECT_EQ(PartText(0), "40%");
    ExpectScanningControls();

    // Disabling from a worker thread reaches the controls too.
    RunOnWorkerWhilePumping([] { SetScanControls(false); });
    ExpectIdleControls();
}

// The scan's progress is written while this thread does not pump at all, as
// when it is busy: the writer must not wait for it. What was written shows
// once this thread serves its messages, the final text last.
TEST_F(StatusBarSinkTest, ScanThreadNeverWaitsForTheWindow) {
    SetStatusSink(sink.get());
    OwnedHandle finished(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    ASSERT_NE(finished, nullptr);
    HANDLE finishedEvent = finished.get();
    ScanReports reports;  // a scan's, through the program-wide sink
    // The texts travel from ScanReports through ScanStatusTexts and the program-wide sink, as a
    // scan's do.
    reports.SetObserver(ScanStatusTexts());
    std::thread worker([finishedEvent, &reports] {
        for (int files = 0; files < 5000; ++files) {
            reports.Progress(ScanProgress{files / 50.0, 100.0, files, files / 10});
        }
        reports.End(ScanEnding{ScanEnd::Completed, 5000, 500});
        SetEvent(finishedEvent);
    });

    // This thread waits without pumping. If the writer sent its texts and waited for them, it
    // would block, and the ten-second wait would time out.
    const DWORD waited = WaitForSingleObject(finishedEvent, 10000);
    EXPECT_EQ(waited, WAIT_OBJECT_0) << "the writer waited for the window";
    if (waited != WAIT_OBJECT_0) RunOnWorkerWhilePumping([] {});  // frees it to end
    worker.join();

    // Pumps until part 0 starts with " 100%", then requires the exact final text with thousands
    // grouped. A later progress text would replace it, so the final text must show last.
    EXPECT_TRUE(PumpUntil([this] { return PartText(0).rfind(" 100%", 0) == 0; })) << PartText(0);
    EXPECT_EQ(PartText(0), " 100%   Files: 5,000   Directories: 500");
}

// Texts from another thread reach the bar at most ten times a second, the
// latest each time; a final text does not wait for its turn.
TEST_F(StatusBarSinkTest, ThreadTextsShowAtMostTenTimesASecond) {
    SetStatusSink(sink.get());
    // Subclassing the status bar counts every SB_SETTEXTA, and the original procedure is restored
    // at the end of the test.
    statusBarProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        statusBar.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingStatusBarProc)));
    ASSERT_NE(statusBarProc, nullptr);
    textsSet = 0;

    std::atomic<int> written{0};
    std::atomic<bool> stop{false};
    ScanReports reports;  // a scan's, through the program-wide sink
    reports.SetObserver(ScanStatusTexts());
    const DWORD start = GetTickCount();
    std::thread worker([&] {
        // Writes about one progress text per millisecond, so more texts are written than can be
        // shown.
        while (!stop) {
            reports.Progress(ScanProgress{1.0, 100.0, ++written, 1});
            Sleep(1);
        }
    });
    // The condition is never true, so this pumps for the full 1.5 seconds.
    PumpUntil([] { return false; }, 1500);  // a second and a half of progress
    stop = true;
    worker.join();
    const DWORD elapsed = GetTickCount() - start;
    // Progress 1.0 out of 100.0 shows as " 1%", followed by the grouped count of the last text
    // written.
    const std::string last =
        std::string(" 1%   Files: ") + GroupThousands(written.load()) + "   Directories: 1";
    EXPECT_TRUE(PumpUntil([&] { return PartText(0) == last; })) << PartText(0);
    const int shown = textsSet;

    // The writer must outrun the bar at least fivefold for the throttle to show. The bound allows
    // one text per 100 ms plus 3: an elapsed time of 1520 ms permits at most 18.
    EXPECT_GT(written.load(), shown * 5) << "too few texts written to tell";
    EXPECT_GE(shown, 2);
    EXPECT_LE(shown, static_cast<int>(elapsed / 100) + 3)
        << written << " written in " << elapsed << " ms";

    // Right after a progress text has been shown, the final text still shows
    // as soon as its wake-up is handled, not a tenth of a second later.
    std::thread([&reports] { reports.End(ScanEnding{ScanEnd::Completed, 7, 1}); }).join();
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, mainWindow.get(), kStatusTextMessage, kStatusTextMessage,
                             PM_REMOVE));
    DispatchMessageA(&message);
    EXPECT_EQ(PartText(0), " 100%   Files: 7   Directories: 1");

    SetWindowLongPtrA(statusBar.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(statusBarProc));
}

}  // namespace
