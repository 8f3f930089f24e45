// Closing the program: during scans, from the tray while hidden, and from
// inside the modal loops of the picker, the dialogs and the folder menu.

#include "app/shutdown.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "app/init_instance.h"
#include "app/main_window.h"
#include "tests/app/app_test_support.h"
#include "tests/support/fixture_tree.h"
#include "view/zoom_view.h"

namespace {

// The program's state, which each test starts and shuts down.
AppState& app = RunningProgram::app;

// Large enough to be still scanning long after the close.
const char kLargeTree[] = "Z:\\usr";

class ShutdownTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitInstance(app));
        window = app.mainWindow;
        icon = app.trayIcon;
    }
    void TearDown() override {
        if (app.mainWindow) SendMessageA(app.mainWindow, WM_CLOSE, 0, 0);
        TakeQuitMessage();
        FinishShutdown(app);
    }

    // The message loop would end here, and what WinMain then does leaves
    // nothing behind.
    void ExpectShutDown() {
        EXPECT_TRUE(TakeQuitMessage());
        FinishShutdown(app);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(app.mainWindow, nullptr);
        EXPECT_EQ(app.document, nullptr);
        EXPECT_EQ(app.viewWindow, nullptr);
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        EXPECT_FALSE(GetClassInfoExA(GetModuleHandleA(nullptr), kMainWindowClass, &windowClass));
        EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &icon)) << "the tray icon is still there";
    }

    HWND window = nullptr;
    NOTIFYICONDATAA icon = {};
};

// A progress text: a percentage, or the bytes found so far, then the counts.
bool Scanning() {
    const std::string progress = StatusPart(app.statusBar, 0);
    return progress.find("   Files: ") != std::string::npos && progress.rfind(" 100%", 0) != 0;
}

// The scan thread sends every progress text to the status bar and waits until
// this thread has taken it: the close must keep serving while it waits.
TEST_F(ShutdownTest, ClosingDuringScansServesThemUntilTheyEnd) {
    const struct {
        const char* name;
        int scans;
    } cases[] = {{"one scan", 1}, {"queued scans", 6}};
    for (const auto& scanCase : cases) {
        SCOPED_TRACE(scanCase.name);
        if (!app.mainWindow) SetUp();
        app.document->StartScan(kLargeTree);
        ASSERT_TRUE(PumpUntil(Scanning, 10000));
        for (int i = 1; i < scanCase.scans; ++i) app.document->StartScan(kLargeTree);
        // A second close arrives while the first one waits.
        PostMessageA(window, WM_CLOSE, 0, 0);

        const DWORD started = GetTickCount();
        SendMessageA(window, WM_CLOSE, 0, 0);
        // Gone from the screen and the tray at once, the scans still ending.
        EXPECT_LT(GetTickCount() - started, 200u);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &icon)) << "the tray icon is still there";
        ExpectShutDown();
        EXPECT_LT(GetTickCount() - started, 1000u);
    }
}

TEST_F(ShutdownTest, ExitFromTheTrayWhileHiddenShutsDown) {
    ShowWindow(window, SW_MINIMIZE);
    PumpFor(50);
    ASSERT_FALSE(IsWindowVisible(window));
    app.document->StartScan(kLargeTree);
    ASSERT_TRUE(PumpUntil(Scanning, 10000));

    bool menuShown = false;
    RunDriven([this] { SendMessageA(window, kTrayIconMessage, 1, WM_RBUTTONDOWN); },
              [this, &menuShown] {
                  if (!PopupMenuShown()) return false;
                  menuShown = true;
                  // The entry's mnemonic, typed as the user would.
                  PostMessageA(window, WM_CHAR, 'e', 0);
                  return true;
              });
    EXPECT_TRUE(menuShown);
    EXPECT_TRUE(PumpUntil([this] { return !IsWindow(window); }, 2000));
    ExpectShutDown();
}

// The folder menu of the map: a right click on the scanned root.
void OpenFolderMenu() {
    SendMessageA(app.viewWindow, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 40));
}

bool ScanCompleted() { return app.document->IsComplete() && !app.document->ScansRunning(); }

// Exit while a modal loop of the program's own runs: that loop ends with the
// window, and nothing it may still use goes before the message loop has
// ended too.
TEST_F(ShutdownTest, ExitFromInsideAModalLoopEndsItAndTearsDownAfterwards) {
    const struct {
        const char* name;
        void (*open)();
        bool (*shown)();
    } cases[] = {
        {"folder picker", [] { SendMessageA(app.mainWindow, WM_COMMAND, IDM_BROWSE, 0); },
         [] { return FindDialog(nullptr) != nullptr; }},
        {"Help", [] { SendMessageA(app.mainWindow, WM_COMMAND, IDM_HELP, 0); },
         [] { return FindDialog("Vellumap Help") != nullptr; }},
        {"About", [] { SendMessageA(app.mainWindow, WM_COMMAND, IDM_ABOUT, 0); },
         [] { return FindDialog("About Vellumap v1.5.2") != nullptr; }},
        {"folder menu", OpenFolderMenu, PopupMenuShown},
    };
    FixtureTree fixture;
    fixture.AddFile("a.bin", 1000);
    for (const auto& modal : cases) {
        SCOPED_TRACE(modal.name);
        if (!app.mainWindow) SetUp();
        app.document->StartScan(fixture.Root().c_str());
        ASSERT_TRUE(PumpUntil(ScanCompleted, 10000));
        enum { kOpening, kClosing, kClosed } step = kOpening;
        bool releasedInside = false;
        const bool ended = RunDriven(modal.open, [&] {
            if (step == kOpening && modal.shown()) {
                // The tray menu's Exit, posted as its choice is.
                PostMessageA(window, WM_COMMAND, IDM_EXIT, 0);
                // A second Exit while closing is the same request.
                PostMessageA(window, WM_COMMAND, IDM_EXIT, 0);
                step = kClosing;
            } else if (step == kClosing && !IsWindow(window)) {
                releasedInside = !app.document || !app.comStarted || MapView() == nullptr;
                step = kClosed;
            }
            return step == kClosed;
        });
        EXPECT_TRUE(ended) << "the modal loop did not end with the window";
        EXPECT_FALSE(releasedInside) << "torn down inside the modal loop";
        EXPECT_FALSE(FindDialog(nullptr));
        EXPECT_FALSE(PopupMenuShown());
        EXPECT_FALSE(app.aboutOpen);
        ExpectShutDown();
    }
}

}  // namespace
