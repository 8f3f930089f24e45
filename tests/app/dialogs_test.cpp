// The About and Help dialogs as the user opens and closes them.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "tests/app/app_test_support.h"

namespace {

class DialogTest : public RunningProgram {};

const char kAboutCaption[] = "About Vellumap v1.5.2";
const char kHelpCaption[] = "Vellumap Help";
const char kHelpText[] =
    "Click in a folder to fit to window.  \n\n  Use mouse scroll wheel to zoom.  \n\n Right-click "
    "to get menu.";

// What a check inside the dialog saw.
struct DialogView {
    bool shown = false;
    bool aboutOpen = false;
    std::vector<std::string> texts;  // static texts, in order
    std::string button;
    LONG offCentre = -1;  // from the main window's centre, in pixels along x and y
};

// The main window away from the screen's centre, where a dialog centred on
// the screen shows it.
void MoveMainWindowOffCentre() {
    SetWindowPos(app.mainWindow, nullptr, 30, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PumpFor(20);
}

BOOL CALLBACK CollectControl(HWND control, LPARAM parameter) {
    auto* view = reinterpret_cast<DialogView*>(parameter);
    char className[32] = {};
    char text[512] = {};
    GetClassNameA(control, className, sizeof className);
    GetWindowTextA(control, text, sizeof text);
    if (lstrcmpiA(className, "Static") == 0) view->texts.push_back(text);
    if (lstrcmpiA(className, "Button") == 0) view->button = text;
    return TRUE;
}

// Opens the dialog with its command, looks at it and closes it the given way.
DialogView OpenAndClose(int command, const char* caption, DialogClose how) {
    DialogView view;
    bool closing = false;
    const bool finished =
        RunDriven([command] { SendMessageA(app.mainWindow, WM_COMMAND, command, 0); },
                  [&] {
                      HWND dialog = FindDialog(caption);
                      if (!dialog) return false;
                      if (!closing) {
                          view.shown = true;
                          view.aboutOpen = app.aboutOpen;
                          view.offCentre = OffCentre(dialog);
                          EnumChildWindows(dialog, CollectControl, reinterpret_cast<LPARAM>(&view));
                          CloseDialog(dialog, how);
                          closing = true;
                      }
                      return true;
                  });
    EXPECT_TRUE(finished) << "the dialog did not close";
    EXPECT_EQ(FindDialog(caption), nullptr);
    return view;
}

// The version resource of this program, "1.5.2.0" style.
std::string ResourceVersion() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    DWORD unused = 0;
    std::vector<char> block(GetFileVersionInfoSizeA(path, &unused));
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (block.empty() || !GetFileVersionInfoA(path, 0, block.size(), block.data()) ||
        !VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &length)) {
        return "";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", HIWORD(info->dwFileVersionMS),
                  LOWORD(info->dwFileVersionMS), HIWORD(info->dwFileVersionLS),
                  LOWORD(info->dwFileVersionLS));
    return text;
}

const DialogClose kCloseWays[] = {DialogClose::EscapeKey, DialogClose::CloseBox,
                                  DialogClose::CloseButton};

TEST_F(DialogTest, AboutNamesTheVersionAndEndsEveryWay) {
    // The caption and the version resource come from one header.
    EXPECT_EQ(ResourceVersion(), "1.5.2.0");
    MoveMainWindowOffCentre();
    for (DialogClose how : kCloseWays) {
        SCOPED_TRACE(DialogCloseName(how));
        const DialogView about = OpenAndClose(IDM_ABOUT, kAboutCaption, how);
        EXPECT_TRUE(about.shown);
        EXPECT_TRUE(about.aboutOpen);
        EXPECT_LE(about.offCentre, 1);
        EXPECT_EQ(about.button, "&Close");
        ASSERT_EQ(about.texts.size(), 1u);
        EXPECT_EQ(about.texts[0].rfind("Vellumap", 0), 0u);
        EXPECT_FALSE(app.aboutOpen);
        EXPECT_TRUE(IsWindowEnabled(app.mainWindow));
    }
}

TEST_F(DialogTest, HelpShowsItsTextByteForByteAndEndsEveryWay) {
    MoveMainWindowOffCentre();
    for (DialogClose how : kCloseWays) {
        SCOPED_TRACE(DialogCloseName(how));
        const DialogView help = OpenAndClose(IDM_HELP, kHelpCaption, how);
        EXPECT_TRUE(help.shown);
        EXPECT_FALSE(help.aboutOpen);
        EXPECT_LE(help.offCentre, 1);
        EXPECT_EQ(help.button, "&Close");
        ASSERT_EQ(help.texts.size(), 1u);
        EXPECT_EQ(help.texts[0], kHelpText);
        EXPECT_TRUE(IsWindowEnabled(app.mainWindow));
    }
}

// The tray menu stays usable under the Help dialog, so About can open on top.
TEST_F(DialogTest, HelpLeavesTheAboutFlagAlone) {
    enum { kHelpOpen, kAboutOpen, kBackInHelp, kDone } step = kHelpOpen;
    std::vector<bool> flags;
    const bool finished = RunDriven([] { SendMessageA(app.mainWindow, WM_COMMAND, IDM_HELP, 0); },
                                    [&] {
                                        HWND help = FindDialog(kHelpCaption);
                                        HWND about = FindDialog(kAboutCaption);
                                        if (step == kHelpOpen && help) {
                                            flags.push_back(app.aboutOpen);
                                            PostMessageA(app.mainWindow, WM_COMMAND, IDM_ABOUT, 0);
                                            step = kAboutOpen;
                                        } else if (step == kAboutOpen && about) {
                                            flags.push_back(app.aboutOpen);
                                            PostMessageA(about, WM_COMMAND, IDCANCEL, 0);
                                            step = kBackInHelp;
                                        } else if (step == kBackInHelp && help && !about) {
                                            flags.push_back(app.aboutOpen);
                                            PostMessageA(help, WM_COMMAND, IDCANCEL, 0);
                                            step = kDone;
                                        }
                                        return step == kDone;
                                    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(flags, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(app.aboutOpen);
}

// This test program carries a picture 170, so that each About dialog makes
// a bitmap of its own; each must be gone with its dialog.
TEST_F(DialogTest, AboutOpenedManyTimesLeavesNoBitmapBehind) {
    const DWORD gdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    int pictures = 0;
    int leftBehind = 0;
    for (int i = 0; i < 100; ++i) {
        HBITMAP picture = nullptr;
        RunDriven([] { SendMessageA(app.mainWindow, WM_COMMAND, IDM_ABOUT, 0); },
                  [&] {
                      HWND about = FindDialog(kAboutCaption);
                      if (!about) return false;
                      picture = reinterpret_cast<HBITMAP>(GetWindowLongPtrA(about, DWLP_USER));
                      if (picture && GetObjectType(picture) == OBJ_BITMAP) ++pictures;
                      PostMessageA(about, WM_COMMAND, IDCANCEL, 0);
                      return true;
                  });
        if (picture && GetObjectType(picture) != 0) ++leftBehind;
    }
    EXPECT_EQ(pictures, 100);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiBefore);
    EXPECT_EQ(leftBehind, 0);
    EXPECT_FALSE(app.aboutOpen);
}

}  // namespace
