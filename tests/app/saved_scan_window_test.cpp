// The File menu's saved scans in the running program: a save that the reader
// takes back, an open whose title says what it shows, a comparison drawn at
// known pixels, and the status text of a refused file.

#include <gtest/gtest.h>
#include <windows.h>
// Built on the types of <windows.h>, so after it.
#include <commdlg.h>

#include <cstdio>
#include <string>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "app/main_window.h"
#include "app/saved_scan_commands.h"
#include "saved/saved_scan.h"
#include "tests/app/app_test_support.h"
#include "tests/support/fixture_tree.h"
#include "view/growth_tint.h"
#include "view/map_colours.h"
#include "view/view_window_win32.h"
#include "view/zoom_view.h"

namespace {

// The running program's state, which the fixture starts and shuts down.
AppState& app = RunningProgram::app;

// Reads one part of the status bar through StatusPart: part 0 carries messages and counts, part 1
// the root's path, as the tests below check.
std::string Status(int part) { return StatusPart(app.statusBar, part); }

// Used as a PumpUntil condition. It is true as soon as no scan runs, which does not tell whether
// the scan completed, so Scan checks IsComplete as well.
bool ScanEnded() { return !app.document->ScansRunning(); }

// GetWindowTextA cuts a longer caption to fit the buffer and always ends it with a terminator, so
// a caption compares whole only up to 1199 characters.
std::string Title() {
    char text[1200] = {};
    GetWindowTextA(app.mainWindow, text, sizeof text);
    return text;
}

// The File menu's entry as the menu shows it once opened.
bool FileEntryEnabled(int command) {
    // The first submenu of the menu bar is taken as File. Sending WM_INITMENUPOPUP lets the main
    // window set each entry's enabled state as it does before a real opening; without it,
    // GetMenuState reports whatever state was last set.
    HMENU file = GetSubMenu(GetMenu(app.mainWindow), 0);
    SendMessageA(app.mainWindow, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
    return (GetMenuState(file, command, MF_BYCOMMAND) & MF_GRAYED) == 0;
}

// Each test gets its own FixtureTree on disk, while the program's state in app is shared through
// RunningProgram.
class SavedScanWindowTest : public RunningProgram {
protected:
    // Waits up to ten seconds for the scans to end, then pumps 50 ms more so that messages posted
    // at the end are handled before a test reads the title, status or map. Only then does it
    // require the tree to be complete.
    void Scan() {
        app.document->StartScan(fixture.Root().c_str());
        ASSERT_TRUE(PumpUntil(ScanEnded, 10000));
        PumpFor(50);
        ASSERT_TRUE(app.document->IsComplete());
    }

    // The file is opened in binary mode so that each "\n" stays one byte. An ASSERT here returns
    // only from this helper, not from the test.
    void WriteFile(const std::string& relative, const std::string& text) {
        FILE* file = std::fopen(fixture.Path(relative).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }

    // Searches only the root's direct children, comparing display names. The loop stops at the
    // first null ChildAt, and the helper returns null when no child has that name.
    const FolderNode* Child(const char* name) {
        const FolderNode* root = app.document->Root();
        for (int32_t i = 0; const FolderNode* child = root->ChildAt(i); ++i) {
            if (std::string(child->DisplayName()) == name) return child;
        }
        return nullptr;
    }

    // Pixels of the node's box in the map picture that have the colour, and
    // all of them; depth 1.
    void CountColour(const FolderNode& node, COLORREF colour, int* matching, int* all) {
        // The box spans from column 1 to column 2, which is depth 1, and from the node's row to
        // the row of its end, inset by 2 pixels on every side so borders and outlines stay out.
        // For example, columns 100..200 and rows 50..150 give x 102..197 and y 52..147, which is
        // 96×96 = 9216 pixels.
        HDC map = ViewPictureContext(app.viewWindow, ViewPicture::Map);
        const int left = MapView()->ColumnOf(1) + 2;
        const int right = MapView()->ColumnOf(2) - 2;
        const int top = MapView()->RowOf(node.position) + 2;
        const int bottom = MapView()->RowOf(node.position + node.Size()) - 2;
        *matching = 0;
        *all = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                ++*all;
                if (GetPixel(map, x, y) == colour) ++*matching;
            }
        }
    }

    FixtureTree fixture;
    // Sealed by the saved scans' times: the file's own header.
    std::string savedHeader =
        "{\"format\":\"vellumap-scan\",\"version\":1,\"path\":\"C:\\\\saved\","
        "\"time\":\"2026-06-11T08:00:00Z\",\"bytes\":4000,\"files\":3,\"folders\":1}\n";
};

// The greyed entries and the refused save are checked only when a scan was running both before and
// after the reads, because a small tree may finish in between.
TEST_F(SavedScanWindowTest, SaveIsGreyedWithoutACompletedScanAndWritesWhatTheReaderReadsBack) {
    fixture.AddFolder("sub");
    fixture.AddFile("sub/a.bin", 3000);
    fixture.AddFile("b.bin", 1000);
    app.document->StartScan(fixture.Root().c_str());
    // Checked only when the scan ran before and after: it may end at once.
    const bool runningBefore = app.document->ScansRunning();
    const bool saveEnabled = FileEntryEnabled(IDM_SAVE_SCAN);
    const bool compareEnabled = FileEntryEnabled(IDM_COMPARE_SAVED_SCAN);
    const bool saved = SaveCurrentScan(app, fixture.Path("early.vscan").c_str());
    if (runningBefore && app.document->ScansRunning()) {
        EXPECT_FALSE(saveEnabled);
        EXPECT_FALSE(compareEnabled);
        EXPECT_FALSE(saved);
    }
    // Once the scan has ended and its messages are served, Save must be enabled for the checks
    // below.
    ASSERT_TRUE(PumpUntil(ScanEnded, 10000));
    PumpFor(50);
    ASSERT_TRUE(FileEntryEnabled(IDM_SAVE_SCAN));

    // A folder that is not there: nothing written, and the status says why.
    const std::string nowhere = fixture.Path("missing\\saved.vscan");
    // The status is cut to "Cannot save " (12 characters), then the path, then the 42-character
    // reason, so any text that follows the reason is ignored.
    EXPECT_FALSE(SaveCurrentScan(app, nowhere.c_str()));
    EXPECT_EQ(Status(0).substr(0, 12 + nowhere.size() + 42),
              "Cannot save " + nowhere + ": cannot create a temporary file beside it");

    const std::string file = fixture.Path("saved.vscan");
    ASSERT_TRUE(SaveCurrentScan(app, file.c_str()));
    EXPECT_EQ(Status(0), "Saved " + file);
    // A successful save leaves no ".tmp" file beside its target.
    EXPECT_EQ(GetFileAttributesA((file + ".tmp").c_str()), INVALID_FILE_ATTRIBUTES);
    FolderNode loaded;
    ScanTotals totals;
    LoadFailure failure;
    ASSERT_TRUE(LoadScan(file.c_str(), &loaded, &totals, &failure)) << failure.reason;
    const FolderNode* root = app.document->Root();
    EXPECT_STREQ(loaded.path.Text(), root->path.Text());
    // 4000 = 3000 in sub/a.bin plus 1000 in b.bin. The totals count 2 files and 1 folder, sub, so
    // the root is not counted as a folder.
    EXPECT_EQ(loaded.Size(), 4000.0);
    EXPECT_EQ(totals.totalFiles, 2);
    EXPECT_EQ(totals.totalFolders, 1);
    ASSERT_EQ(loaded.ChildCount(), 1);
    EXPECT_STREQ(loaded.ChildAt(0)->path.Text(), root->ChildAt(0)->path.Text());
    EXPECT_EQ(loaded.ChildAt(0)->Size(), 3000.0);
    // Both files are in the largest-files list.
    EXPECT_EQ(totals.files.largest.Sorted().size(), 2u);

    // An open shows a saved tree, not a completed scan: nothing to save.
    OpenSavedScanFile(app, file.c_str());
    // After an open, Save is greyed and refused while Compare stays enabled.
    EXPECT_FALSE(FileEntryEnabled(IDM_SAVE_SCAN));
    EXPECT_FALSE(SaveCurrentScan(app, fixture.Path("again.vscan").c_str()));
    EXPECT_TRUE(FileEntryEnabled(IDM_COMPARE_SAVED_SCAN));
}

// Drive roots in any form become "X drive", and a trailing separator is dropped. A UNC path yields
// its share name and forward slashes are split too. Each of * ? " < > | and the tab becomes "_",
// and an empty root gives "scan".
TEST(SuggestedScanFileNameTest, RootsNameThenTheDate) {
    SYSTEMTIME date = {};
    date.wYear = 2026;
    date.wMonth = 12;
    date.wDay = 3;
    const struct {
        const char* root;
        const char* want;
    } cases[] = {
        {"Z:\\usr", "usr 2026-12-03.vscan"},
        {"C:\\", "C drive 2026-12-03.vscan"},
        {"D:", "D drive 2026-12-03.vscan"},
        {"\\\\?\\Z:\\", "Z drive 2026-12-03.vscan"},
        {"\\\\server\\share\\", "share 2026-12-03.vscan"},
        {"/home/me/My Files", "My Files 2026-12-03.vscan"},
        {"Z:\\tmp\\a*b?c\"d<e>f|g\tt", "a_b_c_d_e_f_g_t 2026-12-03.vscan"},
        {"", "scan 2026-12-03.vscan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SuggestedScanFileName(c.root, date), c.want) << c.root;
    }
    // A long name keeps its start and the date.
    const std::string longName =
        SuggestedScanFileName(("C:\\" + std::string(2000, 'x')).c_str(), date);
    // The 2000 x's of the root's name are cut to their first 120 before the date.
    EXPECT_EQ(longName, std::string(120, 'x') + " 2026-12-03.vscan");
}

// File > Save scan opens its dialog with that name for the scanned folder.
TEST_F(SavedScanWindowTest, SaveDialogSuggestsTheRootsNameAndToday) {
    fixture.AddFile("a.bin", 10);
    Scan();
    SYSTEMTIME today = {};
    GetLocalTime(&today);
    char date[16];
    // Builds the expected name from today's local date and the last component of the fixture's
    // root.
    std::snprintf(date, sizeof date, "%04u-%02u-%02u", today.wYear, today.wMonth, today.wDay);
    const std::string root = fixture.Root();
    const std::string want = root.substr(root.find_last_of('\\') + 1) + " " + date + ".vscan";
    std::string suggested;
    // The dialog is modal, so the second function runs while the command is still inside it. It
    // returns false until a dialog of class "#32770" exists, then reads the file-name field with
    // CDM_GETSPEC and posts Cancel so nothing gets saved.
    const bool finished = RunDriven(
        [] { SendMessageA(app.mainWindow, WM_COMMAND, IDM_SAVE_SCAN, 0); },
        [&] {
            HWND dialog = FindThreadWindow("#32770");
            if (!dialog) return false;
            char name[MAX_PATH] = {};
            SendMessageA(dialog, CDM_GETSPEC, sizeof name, reinterpret_cast<LPARAM>(name));
            suggested = name;
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            return true;
        });
    EXPECT_TRUE(finished);
    EXPECT_EQ(suggested, want);
}

TEST_F(SavedScanWindowTest, AnOpenedSavedScanIsNamedInTheTitleWithItsTime) {
    WriteFile("old.vscan",
              savedHeader +
                  "{\"depth\":0,\"name\":\"\",\"subfolders\":1,\"files\":1,\"bytes\":1000}\n"
                  "{\"depth\":1,\"name\":\"sub\",\"subfolders\":0,\"files\":2,\"bytes\":3000}\n");
    OpenSavedScanFile(app, fixture.Path("old.vscan").c_str());
    // The title takes its path and time from the file's header, and the status reports 3 files and
    // 1 directory.
    EXPECT_EQ(Title(), "C:\\saved (saved scan of 2026-06-11 08:00:00 UTC) - Vellumap");
    EXPECT_EQ(Status(0), "Files: 3   Directories: 1");
    EXPECT_EQ(Status(1), "C:\\saved");
    // A scan names its own root again.
    fixture.AddFile("a.bin", 10);
    Scan();
    // After a scan, the title drops the saved-scan note and names the scanned root.
    EXPECT_EQ(Title(), fixture.Root() + " - Vellumap");
}

// The saved file's second line lacks "bytes", so the message names the file followed by ":2".
TEST_F(SavedScanWindowTest, ARefusedFileNamesItsLineAndLeavesTheMapAsItWas) {
    fixture.AddFile("a.bin", 10);
    Scan();
    const FolderNode* root = app.document->Root();
    WriteFile("bad.vscan",
              savedHeader + "{\"depth\":0,\"name\":\"\",\"subfolders\":1,\"files\":1}\n");
    const std::string file = fixture.Path("bad.vscan");
    const std::string expected = "Cannot open " + file + ":2: no \"bytes\"";
    for (bool comparing : {false, true}) {
        SCOPED_TRACE(comparing ? "compare" : "open");
        // The status is reset to "before" first, so a stale message from the previous round cannot
        // pass the check.
        SendMessageA(app.statusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("before"));
        if (comparing) {
            EXPECT_FALSE(CompareWithSavedScan(app, file.c_str()));
        } else {
            OpenSavedScanFile(app, file.c_str());
        }
        EXPECT_EQ(Status(0).substr(0, expected.size()), expected);
        // The same root pointer shows that the refused file did not replace the scanned tree.
        EXPECT_EQ(app.document->Root(), root);
        EXPECT_FALSE(MapView()->Growth().IsShown());
    }
    // A file past the status bar's room keeps its end and the reason.
    const std::string longName = fixture.Path(std::string(1100, 'x') + "\\end.vscan");
    OpenSavedScanFile(app, longName.c_str());
    const std::string shown = Status(0);
    EXPECT_LE(shown.size(), 1027u);
    // The path is cut at its start and marked "...", keeping its end and the reason within 1027
    // characters.
    EXPECT_EQ(shown.substr(0, 15), "Cannot open ...");
    EXPECT_NE(shown.find("xx\\end.vscan: cannot be opened: "), std::string::npos) << shown;
}

TEST_F(SavedScanWindowTest, CompareTintsGrownShrunkAndNewFoldersUntilTheNextScan) {
    fixture.AddFolder("big");
    fixture.AddFile("big/a.bin", 6000);
    fixture.AddFolder("small");
    fixture.AddFile("small/b.bin", 4000);
    Scan();
    // The saved file lives outside the scanned tree, so the next scan does not count it.
    const FixtureTree elsewhere;  // outside the scanned tree
    const std::string old = elsewhere.Path("old.vscan");
    ASSERT_TRUE(SaveCurrentScan(app, old.c_str()));
    std::string time;
    {
        FolderNode saved;
        ScanTotals totals;
        LoadFailure failure;
        // Reads the saved time, which the "since" text shows.
        ASSERT_TRUE(LoadScan(old.c_str(), &saved, &totals, &failure, &time));
    }
    // Since then big grew by 2,000 bytes, small shrank by 1,000 and new came
    // with 3,000: 5,000 added, 1,000 taken.
    fixture.AddFile("big/c.bin", 2000);
    // b.bin is removed and written again smaller: 4000 bytes become 3000.
    fixture.Remove("small/b.bin");
    fixture.AddFile("small/b.bin", 3000);
    fixture.AddFolder("new");
    fixture.AddFile("new/n.bin", 3000);
    Scan();
    ASSERT_TRUE(FileEntryEnabled(IDM_COMPARE_SAVED_SCAN));
    ASSERT_TRUE(CompareWithSavedScan(app, old.c_str()));
    ASSERT_TRUE(MapView()->Growth().IsShown());
    const std::string since = " since " + GrowthTint::DateOf(time);
    // The net change is 5000 − 1000 = 4000 bytes, and 4000 / 1024 = 3.906, shown as "+3.91 kb".
    EXPECT_EQ(Status(0), "Files: 4   Directories: 3   +3.91 kb" + since);

    const FolderNode* big = Child("big");
    const FolderNode* small = Child("small");
    const FolderNode* added = Child("new");
    ASSERT_TRUE(big && small && added);
    const auto own = [](const FolderNode* node) {
        return FillColour(PathHash(node->path.Text(), node->path.Length()));
    };
    // Expected fills: big is blended 0.4 toward kGrowthColour, small takes kShrinkColour, and new
    // is blended 0.6 and outlined.
    const struct {
        const FolderNode* node;
        Rgb fill;
        bool outlined;
    } cases[] = {
        {big, BlendToward(own(big), kGrowthColour, 0.4), false},
        {small, kShrinkColour, false},
        {added, BlendToward(own(added), kGrowthColour, 0.6), true},
    };
    HDC map = ViewPictureContext(app.viewWindow, ViewPicture::Map);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node->path.Text());
        int matching = 0;
        int all = 0;
        CountColour(*c.node, RGB(c.fill.red, c.fill.green, c.fill.blue), &matching, &all);
        // A box of over 1000 pixels makes the check meaningful, and requiring only more than half
        // to match leaves room for whatever else is drawn inside the box.
        EXPECT_GT(all, 1000);
        EXPECT_GT(matching, all / 2);
        const int middle = (MapView()->RowOf(c.node->position) +
                            MapView()->RowOf(c.node->position + c.node->Size())) /
                           2;
        // The outline is looked for one pixel right of the depth-1 column's edge, at the box's
        // middle row, and only the new folder is white there.
        const bool white = GetPixel(map, MapView()->ColumnOf(1) + 1, middle) == RGB(255, 255, 255);
        EXPECT_EQ(white, c.outlined);
    }

    // The hover adds the folder's change to its figures.
    const int newMiddle =
        (MapView()->RowOf(added->position) + MapView()->RowOf(added->position + added->Size())) / 2;
    // Hovers 30 pixels into the depth-1 column at the middle of new. Its 3000 bytes are 3000 /
    // 1024 = 2.93 kb, all of them growth.
    OnHoverMessage(app.viewWindow, MapView()->ColumnOf(1) + 30, newMiddle);
    EXPECT_EQ(Status(0),
              "Files=1     Directories=0    Size=2.93 kb    +2.93 kb" + since + " (new)");

    // A new scan shows the tree as it is, untinted.
    Scan();
    // The next scan drops the tint, so small is drawn in its own fill again.
    EXPECT_FALSE(MapView()->Growth().IsShown());
    int matching = 0;
    int all = 0;
    const Rgb plain = own(Child("small"));
    CountColour(*Child("small"), RGB(plain.red, plain.green, plain.blue), &matching, &all);
    EXPECT_GT(matching, all / 2);
}

}  // namespace
