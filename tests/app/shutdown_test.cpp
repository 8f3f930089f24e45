// Closing the program: during scans, and from the tray while hidden.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "app/init_instance.h"
#include "app/main_window.h"
#include "tests/app/app_test_support.h"
#include "view/zoom_view.h"

namespace {

// Large enough to be still scanning long after the close.
const char kLargeTree[] = "Z:\\usr";

class ShutdownTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitInstance());
        window = app.mainWindow;
        icon = app.trayIcon;
    }
    void TearDown() override {
        if (app.mainWindow) SendMessageA(app.mainWindow, WM_CLOSE, 0, 0);
        TakeQuitMessage();
    }

    // Everything is gone, and the message loop would end.
    void ExpectShutDown() {
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(app.mainWindow, nullptr);
        EXPECT_EQ(app.document, nullptr);
        EXPECT_EQ(theView, nullptr);
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        EXPECT_FALSE(GetClassInfoExA(GetModuleHandleA(nullptr), kMainWindowClass, &windowClass));
        EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &icon)) << "the tray icon is still there";
        EXPECT_TRUE(TakeQuitMessage());
    }

    HWND window = nullptr;
    NOTIFYICONDATAA icon = {};
};

bool Scanning() {
    const std::string progress = StatusPart(app.statusBar, 0);
    return progress.find('%') != std::string::npos && progress.rfind(" 100%", 0) != 0;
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
        EXPECT_LT(GetTickCount() - started, 1000u);
        ExpectShutDown();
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

}  // namespace
