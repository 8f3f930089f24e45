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

// The running program's state, which the fixture starts and shuts down.
AppState& app = RunningProgram::app;

// Every test here shares the one running program, so each test must close each dialog it opens;
// otherwise a later test's search would find the leftover.
class DialogTest : public RunningProgram {};

// The exact captions that FindDialog compares against; if the program's caption differs, every
// search here finds nothing.
const char kAboutCaption[] = "About Vellumap v1.5.2";
const char kHelpCaption[] = "Vellumap Help";
// Expected byte for byte, line breaks and indentation included, as the dialog's single text
// control shows it.
const char kHelpText[] =
    "The mouse\n"
    "    Click in a folder to fit to window.\n"
    "    Use mouse scroll wheel to zoom; with Ctrl held it zooms at the\n"
    "    folder under the pointer.\n"
    "    Right-click to get menu.\n"
    "    Point at a folder to see its size and counts in the status bar.\n"
    "    Drop a folder on the window to scan it.\n"
    "\n"
    "The keys\n"
    "    Up, Down: the folder above or below.  Left: its parent.\n"
    "    Right: its largest subfolder.  Enter: fit it to the window.\n"
    "    Backspace: fit its parent.  Home: fit the whole scan.\n"
    "    + and -: zoom.  Page Up, Page Down: scroll.\n"
    "    Menu key or Shift+F10: the folder's menu.\n"
    "    F5: scan again.  Esc: stop the scan.\n"
    "    Ctrl+O: choose a folder to scan.  Alt+F4: exit.\n"
    "\n"
    "Where things are\n"
    "    Saved scans: File > Save scan writes a .vscan file where you\n"
    "    choose; File > Open saved scan and Compare with saved scan\n"
    "    read one back.\n"
    "    Largest files: Window > Largest files. Enter shows a file in the\n"
    "    map, Delete moves it to the Recycle Bin, the Types tab sums\n"
    "    them by type.\n"
    "    Log: Window > Log > Show log window; Write to file saves it.";

// What a check inside the dialog saw.
struct DialogView {
    // Set once a check found the dialog open.
    bool shown = false;
    // The program's About flag as read while the dialog was still up.
    bool aboutOpen = false;
    std::vector<std::string> texts;  // static texts, in order
    // Each button's text overwrites the last, so with a single button this holds its caption.
    std::string button;
    LONG offCentre = -1;  // from the main window's centre, in pixels along x and y
};

// The main window away from the screen's centre, where a dialog centred on
// the screen shows it.
void MoveMainWindowOffCentre() {
    // Moves the window without resizing it or changing its z-order; the pump lets the move take
    // effect before any dialog opens.
    SetWindowPos(app.mainWindow, nullptr, 30, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PumpFor(20);
}

// Sorts each child of the dialog. Static texts are appended in enumeration order, bitmap pictures
// are left out, and a button's text replaces the last one.
BOOL CALLBACK CollectControl(HWND control, LPARAM parameter) {
    auto* view = reinterpret_cast<DialogView*>(parameter);
    char className[32] = {};
    char text[2048] = {};
    GetClassNameA(control, className, sizeof className);
    GetWindowTextA(control, text, sizeof text);
    // A bitmap picture is also of class Static, so its style's type bits keep it out of the texts.
    const bool picture = (GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP;
    if (lstrcmpiA(className, "Static") == 0 && !picture) view->texts.push_back(text);
    if (lstrcmpiA(className, "Button") == 0) view->button = text;
    return TRUE;
}

// Opens the dialog with its command, looks at it and closes it the given way.
DialogView OpenAndClose(int command, const char* caption, DialogClose how) {
    DialogView view;
    // Keeps the look-and-close to a single pass. After it, the tick only reports done while the
    // posted close is handled by the dialog's own loop.
    bool closing = false;
    const bool finished =
        RunDriven([command] { SendMessageA(app.mainWindow, WM_COMMAND, command, 0); },
                  [&] {
                      HWND dialog = FindDialog(caption);
                      // Until the dialog exists the tick returns false and the timer tries again.
                      if (!dialog) return false;
                      if (!closing) {
                          view.shown = true;
                          // Read inside the modal loop, while the dialog is still up.
                          view.aboutOpen = app.aboutOpen;
                          view.offCentre = OffCentre(dialog);
                          // Collected before the close is posted, while the controls still exist.
                          EnumChildWindows(dialog, CollectControl, reinterpret_cast<LPARAM>(&view));
                          CloseDialog(dialog, how);
                          closing = true;
                      }
                      return true;
                  });
    // False means the deadline closed the dialog, not the chosen way.
    EXPECT_TRUE(finished) << "the dialog did not close";
    // Once start has returned, the dialog must be gone from the thread's windows.
    EXPECT_EQ(FindDialog(caption), nullptr);
    return view;
}

// The version resource of this program, "1.5.2.0" style.
std::string ResourceVersion() {
    // Reads the fixed file version of the running executable; any failing step yields an empty
    // string, which the test's comparison then reports.
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    DWORD unused = 0;
    // The size is zero when the executable has no version resource, and the empty check below
    // catches that.
    std::vector<char> block(GetFileVersionInfoSizeA(path, &unused));
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (block.empty() || !GetFileVersionInfoA(path, 0, block.size(), block.data()) ||
        !VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &length)) {
        return "";
    }
    char text[32];
    // Each 32-bit field holds two 16-bit parts, high word first: MS 0x00010005 and LS 0x00020000
    // read 1.5.2.0.
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", HIWORD(info->dwFileVersionMS),
                  LOWORD(info->dwFileVersionMS), HIWORD(info->dwFileVersionLS),
                  LOWORD(info->dwFileVersionLS));
    return text;
}

// Each test below runs its checks once for each way of closing.
const DialogClose kCloseWays[] = {DialogClose::EscapeKey, DialogClose::CloseBox,
                                  DialogClose::CloseButton};

TEST_F(DialogTest, AboutNamesTheVersionAndEndsEveryWay) {
    // The caption and the version resource come from one header.
    EXPECT_EQ(ResourceVersion(), "1.5.2.0");
    // With the main window away from the screen's centre, a dialog centred on the screen instead
    // of on the window fails the offCentre check.
    MoveMainWindowOffCentre();
    for (DialogClose how : kCloseWays) {
        SCOPED_TRACE(DialogCloseName(how));
        const DialogView about = OpenAndClose(IDM_ABOUT, kAboutCaption, how);
        EXPECT_TRUE(about.shown);
        // The flag is set while About is up; the check after the close shows it cleared again,
        // whichever way it closed.
        EXPECT_TRUE(about.aboutOpen);
        // Within one pixel of the main window's centre along both axes.
        EXPECT_LE(about.offCentre, 1);
        EXPECT_EQ(about.button, "&Close");
        ASSERT_EQ(about.texts.size(), 1u);
        // rfind at position 0 tests that the text begins with the program's name.
        EXPECT_EQ(about.texts[0].rfind("Vellumap", 0), 0u);
        EXPECT_FALSE(app.aboutOpen);
        // The main window must be enabled again after each close.
        EXPECT_TRUE(IsWindowEnabled(app.mainWindow));
    }
}

TEST_F(DialogTest, HelpShowsItsTextByteForByteAndEndsEveryWay) {
    MoveMainWindowOffCentre();
    for (DialogClose how : kCloseWays) {
        SCOPED_TRACE(DialogCloseName(how));
        const DialogView help = OpenAndClose(IDM_HELP, kHelpCaption, how);
        EXPECT_TRUE(help.shown);
        // Help does not set the About flag.
        EXPECT_FALSE(help.aboutOpen);
        EXPECT_LE(help.offCentre, 1);
        EXPECT_EQ(help.button, "&Close");
        ASSERT_EQ(help.texts.size(), 1u);
        // Compared whole against kHelpText, so any change to Help's wording or line breaks must be
        // copied there.
        EXPECT_EQ(help.texts[0], kHelpText);
        EXPECT_TRUE(IsWindowEnabled(app.mainWindow));
    }
}

// The screen rectangle of each visible control, in order, and the dialog's
// client area on the screen.
struct DialogLayout {
    // In screen coordinates, like the controls' window rectangles, so the two can be compared
    // directly.
    RECT client = {};
    // The four vectors run in parallel, one entry per visible control in enumeration order.
    std::vector<RECT> controls;
    std::vector<std::string> classes;
    std::vector<LONG> styles;
    std::vector<std::string> texts;
    int textHeightNeeded = 0;  // of the first static text, at its width and font
};

// Records every visible child. For the first static text that is not a picture, it also measures
// the height that text needs when wrapped at the control's width.
BOOL CALLBACK CollectRect(HWND control, LPARAM parameter) {
    auto* layout = reinterpret_cast<DialogLayout*>(parameter);
    if (!IsWindowVisible(control)) return TRUE;
    RECT rect = {};
    GetWindowRect(control, &rect);
    char className[32] = {};
    char text[2048] = {};
    GetClassNameA(control, className, sizeof className);
    GetWindowTextA(control, text, sizeof text);
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    if (lstrcmpiA(className, "Static") == 0 && (style & SS_TYPEMASK) != SS_BITMAP &&
        layout->textHeightNeeded == 0) {
        HDC dc = GetDC(control);
        // The control's own font is selected, so the measurement matches what the control draws.
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
        RECT needed = {0, 0, rect.right - rect.left, 0};
        // DT_CALCRECT only computes the rectangle; with a zero top, the bottom it returns is the
        // needed height.
        DrawTextA(dc, text, -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
        // The previous font is restored before the DC is released.
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        layout->textHeightNeeded = needed.bottom;
    }
    layout->controls.push_back(rect);
    layout->classes.push_back(className);
    layout->styles.push_back(style);
    layout->texts.push_back(text);
    return TRUE;
}

// Opens the dialog, records its layout from inside the modal loop and cancels it. The result of
// RunDriven is ignored, so a dialog that never showed leaves the vectors empty.
DialogLayout LayoutOf(int command, const char* caption) {
    DialogLayout layout;
    RunDriven([command] { SendMessageA(app.mainWindow, WM_COMMAND, command, 0); },
              [&] {
                  HWND dialog = FindDialog(caption);
                  if (!dialog) return false;
                  GetClientRect(dialog, &layout.client);
                  // Treats the rectangle as its two corner points and maps both to screen
                  // coordinates.
                  MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&layout.client), 2);
                  EnumChildWindows(dialog, CollectRect, reinterpret_cast<LPARAM>(&layout));
                  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                  return true;
              });
    return layout;
}

// Edges may touch: equal coordinates count as inside.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Help names the keys, the mouse and where the saved scans, the largest files
// and the log are, every line within its box and the box within the dialog.
TEST_F(DialogTest, HelpNamesKeysMouseAndPlacesAndFitsItsBox) {
    const DialogLayout help = LayoutOf(IDM_HELP, kHelpCaption);
    // Help has exactly two visible controls, its text and its button, whichever order enumeration
    // gives them.
    ASSERT_EQ(help.controls.size(), 2u);
    // Joined so that each name may appear in either control's text.
    const std::string text = help.texts[0] + help.texts[1];
    for (const char* named :
         {"F5", "Esc", "Home", "Backspace", "Shift+F10", "Ctrl+O", "wheel", "Right-click",
          "File > Save scan", "Window > Largest files", "Window > Log"}) {
        EXPECT_NE(text.find(named), std::string::npos) << named;
    }
    for (size_t i = 0; i < help.controls.size(); ++i) {
        EXPECT_TRUE(Inside(help.controls[i], help.client)) << help.classes[i];
    }
    RECT overlap = {};
    // IntersectRect returns zero for an empty intersection, so rectangles that only share an edge
    // do not count as overlapping.
    EXPECT_FALSE(IntersectRect(&overlap, &help.controls[0], &help.controls[1]));
    // The text box is picked by class rather than position, since enumeration order decides which
    // comes first.
    const RECT& box = help.classes[0] == "Static" ? help.controls[0] : help.controls[1];
    EXPECT_GT(help.textHeightNeeded, 0);
    // The box must be at least as tall as the wrapped text, so no line is clipped.
    EXPECT_LE(help.textHeightNeeded, box.bottom - box.top);
}

// This test program carries a picture: it stands above the text, inside the
// dialog, overlapping nothing. (The program's own About, without one, is the
// end-to-end test's: its text starts at the top margin.)
TEST_F(DialogTest, AboutPictureStandsAboveTheText) {
    const DialogLayout about = LayoutOf(IDM_ABOUT, kAboutCaption);
    int picture = -1;
    int text = -1;
    // Keeps the index of the last picture and of the last text static seen.
    for (size_t i = 0; i < about.controls.size(); ++i) {
        if (about.classes[i] != "Static") continue;
        if ((about.styles[i] & SS_TYPEMASK) == SS_BITMAP) {
            picture = static_cast<int>(i);
        } else {
            text = static_cast<int>(i);
        }
    }
    ASSERT_GE(picture, 0) << "no picture shown";
    ASSERT_GE(text, 0);
    const RECT& shown = about.controls[picture];
    EXPECT_EQ(shown.right - shown.left, 32);
    EXPECT_EQ(shown.bottom - shown.top, 32);
    // The picture's bottom may meet the text's top but not pass it.
    EXPECT_LE(shown.bottom, about.controls[text].top);
    EXPECT_LE(shown.top - about.client.top, 16);
    // Every pair of controls is compared once, j always after i.
    for (size_t i = 0; i < about.controls.size(); ++i) {
        EXPECT_TRUE(Inside(about.controls[i], about.client)) << about.classes[i];
        for (size_t j = i + 1; j < about.controls.size(); ++j) {
            RECT overlap = {};
            EXPECT_FALSE(IntersectRect(&overlap, &about.controls[i], &about.controls[j]))
                << about.classes[i] << " and " << about.classes[j];
        }
    }
}

// The tray menu stays usable under the Help dialog, so About can open on top.
TEST_F(DialogTest, HelpLeavesTheAboutFlagAlone) {
    // A state machine advanced by the tick: each step acts only once the window it waits for is
    // found. It posts rather than sends, so the next dialog's loop runs after the tick returns,
    // not inside it.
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
    // The flag is false under Help alone, true only while About is up, and false again back in
    // Help.
    EXPECT_EQ(flags, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(app.aboutOpen);
}

// This test program carries a picture 170, so that each About dialog makes
// a bitmap of its own; each must be gone with its dialog.
TEST_F(DialogTest, AboutOpenedManyTimesLeavesNoBitmapBehind) {
    // The process's GDI object count before the rounds, compared after them.
    const DWORD gdiBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    int pictures = 0;
    int leftBehind = 0;
    for (int i = 0; i < 100; ++i) {
        HBITMAP picture = nullptr;
        RunDriven([] { SendMessageA(app.mainWindow, WM_COMMAND, IDM_ABOUT, 0); },
                  [&] {
                      HWND about = FindDialog(kAboutCaption);
                      if (!about) return false;
                      // The dialog keeps its bitmap handle in DWLP_USER; the test reads it there
                      // while the dialog is open.
                      picture = reinterpret_cast<HBITMAP>(GetWindowLongPtrA(about, DWLP_USER));
                      // Counted only when the handle is a live bitmap at that moment.
                      if (picture && GetObjectType(picture) == OBJ_BITMAP) ++pictures;
                      PostMessageA(about, WM_COMMAND, IDCANCEL, 0);
                      return true;
                  });
        // After the dialog closed, GetObjectType returns zero for a deleted handle; anything else
        // means the bitmap outlived its dialog.
        if (picture && GetObjectType(picture) != 0) ++leftBehind;
    }
    // Every one of the hundred rounds must have shown a live bitmap.
    EXPECT_EQ(pictures, 100);
    // The hundred open-and-close rounds must leave the GDI object count exactly where it was.
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdiBefore);
    EXPECT_EQ(leftBehind, 0);
    EXPECT_FALSE(app.aboutOpen);
}

}  // namespace
