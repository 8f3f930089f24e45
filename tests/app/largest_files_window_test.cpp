// The "Largest files" window on a real scan: it opens once, sorts by a
// header click, lists types by bytes, reveals a file in the map, and a shell
// delete through its menu takes the file out of list, map and totals, which
// then equal a new scan's.
#include "app/largest_files_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "app_test_support.h"
#include "foundation/number_format.h"
#include "foundation/status_output.h"
#include "model/enumeration.h"
#include "model/layout.h"
#include "tests/support/fixture_tree.h"
#include "view/shell_item_menu_win32.h"
#include "view/zoom_view.h"

namespace {

// The running program's state, which the fixture starts and shuts down.
AppState& app = RunningProgram::app;

constexpr int kFilesListId = 101;
constexpr int kTypesListId = 102;
constexpr int kFilterNoteId = 103;
constexpr int kShowAllId = 104;

std::string Cell(HWND list, int row, int column) {
    char text[512] = {};
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

std::vector<std::string> Column(HWND list, int column) {
    std::vector<std::string> cells;
    const int rows = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) cells.push_back(Cell(list, row, column));
    return cells;
}

int RowNamed(HWND list, const std::string& name) {
    const std::vector<std::string> names = Column(list, 1);
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

void FocusRow(HWND list, int row) {
    LVITEMA item = {};
    item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    item.state = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// A click on the header of the column, as the mouse gives it.
void ClickHeader(HWND list, int column) {
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    RECT rect = {};
    SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&rect));
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(header, WM_LBUTTONUP, 0, at);
    PumpFor(50);
}

bool ScanEnded() { return !app.document->ScansRunning(); }

// The header's sort arrows, one letter a column: 'u' up, 'd' down, '-' none.
std::string SortArrows(HWND list) {
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    std::string arrows;
    const int count = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        HDITEMA item = {};
        item.mask = HDI_FORMAT;
        SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        arrows += (item.fmt & HDF_SORTUP) ? 'u' : (item.fmt & HDF_SORTDOWN) ? 'd' : '-';
    }
    return arrows;
}

std::string Text(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

RECT ScreenRect(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

// Chooses the shell menu's delete entry, whatever its position.
BOOL WINAPI ChooseDelete(HMENU menu, UINT, int, int, int, HWND, const RECT*) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        std::string plain;
        for (const char* c = text; *c; ++c) {
            if (*c != '&') plain += *c;
        }
        if (plain == "Delete") return static_cast<BOOL>(GetMenuItemID(menu, i));
    }
    ADD_FAILURE() << "no Delete entry in the shell's menu";
    return 0;
}

// A scan of the fixture, the window opened on it.
class LargestFilesWindowTest : public RunningProgram {
protected:
    void SetUp() override {
        RunningProgram::SetUp();
        fixture.AddFolder("a");
        fixture.AddFolder("c");
        fixture.AddFile("a/big.iso", 500000);
        fixture.AddFile("a/b.txt", 3000);
        fixture.AddFile("c/video.mp4", 200000);
        fixture.AddFile("top.log", 100);
        app.document->StartScan(fixture.Root().c_str());
        ASSERT_TRUE(PumpUntil(ScanEnded, 10000));
        PumpFor(50);
        ASSERT_TRUE(app.document->IsComplete());
        SendMessageA(app.mainWindow, WM_COMMAND, IDM_LARGEST_FILES, 0);
        PumpFor(50);
        window = LargestFilesWindow();
        ASSERT_NE(window, nullptr);
        files = GetDlgItem(window, kFilesListId);
        types = GetDlgItem(window, kTypesListId);
    }
    void TearDown() override {
        CloseLargestFilesWindow();
        PumpFor(20);
        RunningProgram::TearDown();
    }

public:
    FixtureTree fixture;
    HWND window = nullptr;
    HWND files = nullptr;
    HWND types = nullptr;
};

TEST_F(LargestFilesWindowTest, OpensOnceSortsAndListsTypes) {
    SendMessageA(app.mainWindow, WM_COMMAND, IDM_LARGEST_FILES, 0);
    PumpFor(20);
    EXPECT_EQ(LargestFilesWindow(), window) << "one instance";
    EXPECT_TRUE(IsWindowVisible(window));

    using Names = std::vector<std::string>;
    EXPECT_EQ(Column(files, 1), (Names{"big.iso", "video.mp4", "b.txt", "top.log"}));
    EXPECT_EQ(Cell(files, 0, 0), SizeText(500000));
    EXPECT_EQ(Cell(files, 0, 2), fixture.Root() + "\\a");
    ClickHeader(files, 1);
    EXPECT_EQ(Column(files, 1), (Names{"b.txt", "big.iso", "top.log", "video.mp4"}));
    ClickHeader(files, 1);
    EXPECT_EQ(Column(files, 1), (Names{"video.mp4", "top.log", "big.iso", "b.txt"}));
    ClickHeader(files, 0);
    EXPECT_EQ(Column(files, 1), (Names{"big.iso", "video.mp4", "b.txt", "top.log"}));

    EXPECT_EQ(Column(types, 0), (Names{".iso", ".mp4", ".txt", ".log"}));
    EXPECT_EQ(Column(types, 1), (Names{"1", "1", "1", "1"}));
    EXPECT_EQ(Cell(types, 0, 3), "71.1%");  // 500,000 of 703,100 bytes

    // Tab goes from one tab to the other and back.
    SendMessageA(files, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_TRUE(IsWindowVisible(types));
    EXPECT_FALSE(IsWindowVisible(files));
    SendMessageA(types, WM_KEYDOWN, VK_TAB, 0);
    EXPECT_TRUE(IsWindowVisible(files));
    SendMessageA(files, WM_KEYDOWN, VK_TAB, 0);

    // Enter on a type lists that type's files in the Files tab.
    FocusRow(types, 1);
    SendMessageA(types, WM_KEYDOWN, VK_RETURN, 0);
    PumpFor(20);
    EXPECT_EQ(Column(files, 1), (Names{"video.mp4"}));
    EXPECT_TRUE(IsWindowVisible(files));
    EXPECT_FALSE(IsWindowVisible(types));
}

// Names go as Explorer orders them, case aside, and the header's arrow
// follows the sorted column and its direction.
TEST_F(LargestFilesWindowTest, NamesSortWithoutTheirCaseUnderTheHeadersArrow) {
    fixture.AddFile("Zoo.dat", 10);
    fixture.AddFile("c/Apple.dat", 20);
    app.document->StartScan(fixture.Root().c_str());
    ASSERT_TRUE(PumpUntil(ScanEnded, 10000));
    PumpFor(100);
    using Names = std::vector<std::string>;
    EXPECT_EQ(SortArrows(files), "d---");
    ClickHeader(files, 1);
    EXPECT_EQ(Column(files, 1),
              (Names{"Apple.dat", "b.txt", "big.iso", "top.log", "video.mp4", "Zoo.dat"}));
    EXPECT_EQ(SortArrows(files), "-u--");
    ClickHeader(files, 1);
    EXPECT_EQ(Column(files, 1),
              (Names{"Zoo.dat", "video.mp4", "top.log", "big.iso", "b.txt", "Apple.dat"}));
    EXPECT_EQ(SortArrows(files), "-d--");
    ClickHeader(files, 3);
    EXPECT_EQ(SortArrows(files), "---d");
}

// A type chosen in the Types tab is named above the Files tab for as long as
// it holds, through tab switches; the button or Backspace lists every file.
TEST_F(LargestFilesWindowTest, AChosenTypeIsSaidAboveTheFilesUntilCleared) {
    HWND note = GetDlgItem(window, kFilterNoteId);
    HWND showAll = GetDlgItem(window, kShowAllId);
    ASSERT_NE(note, nullptr);
    ASSERT_NE(showAll, nullptr);
    EXPECT_FALSE(IsWindowVisible(note));
    const std::string mp4Note =
        "Showing only .mp4 files. Press Backspace or click Show all files to see every file.";
    for (const char* clearing : {"button", "Backspace"}) {
        SCOPED_TRACE(clearing);
        SendMessageA(files, WM_KEYDOWN, VK_TAB, 0);
        FocusRow(types, 1);
        SendMessageA(types, WM_KEYDOWN, VK_RETURN, 0);
        PumpFor(20);
        ASSERT_EQ(Column(files, 1), std::vector<std::string>{"video.mp4"});
        EXPECT_TRUE(IsWindowVisible(note));
        EXPECT_TRUE(IsWindowVisible(showAll));
        EXPECT_EQ(Text(note), mp4Note);
        EXPECT_EQ(Text(showAll), "Show all files");
        // The note has a line of its own above the list.
        RECT noteRect = ScreenRect(note);
        RECT listRect = ScreenRect(files);
        RECT overlap = {};
        EXPECT_FALSE(IntersectRect(&overlap, &noteRect, &listRect));
        EXPECT_LE(noteRect.bottom, listRect.top);
        EXPECT_GT(noteRect.bottom - noteRect.top, 10);

        // To the Types tab and back: still filtered, still said.
        SendMessageA(files, WM_KEYDOWN, VK_TAB, 0);
        EXPECT_FALSE(IsWindowVisible(note));
        SendMessageA(types, WM_KEYDOWN, VK_TAB, 0);
        EXPECT_EQ(Column(files, 1), std::vector<std::string>{"video.mp4"});
        EXPECT_TRUE(IsWindowVisible(note));

        if (std::string(clearing) == "button") {
            SendMessageA(showAll, BM_CLICK, 0, 0);
        } else {
            SendMessageA(files, WM_KEYDOWN, VK_BACK, 0);
        }
        PumpFor(20);
        EXPECT_EQ(Column(files, 1).size(), 4u);
        EXPECT_FALSE(IsWindowVisible(note));
        EXPECT_FALSE(IsWindowVisible(showAll));
        EXPECT_EQ(ScreenRect(files).top, noteRect.top);
    }
}

// The share's figure stands to the right of its bar: no bar pixel at or
// right of the figure's first dark pixel, in the cell as the list draws it.
TEST_F(LargestFilesWindowTest, ShareFigureStandsBesideItsBar) {
    SendMessageA(files, WM_KEYDOWN, VK_TAB, 0);
    PumpFor(50);
    RECT client = {};
    GetClientRect(types, &client);
    HDC screen = GetDC(nullptr);
    HDC picture = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(picture, bitmap);
    SendMessageA(types, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture),
                 PRF_CLIENT | PRF_ERASEBKGND);
    const COLORREF barColour = RGB(90, 140, 220);
    int barRights[2] = {};
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        RECT cell = {};
        cell.top = 3;
        cell.left = LVIR_BOUNDS;
        SendMessageA(types, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&cell));
        int barRight = -1;
        int textLeft = cell.right;
        // Inside the row's edges, where a focus frame would be.
        for (int y = cell.top + 2; y < cell.bottom - 2; ++y) {
            for (int x = cell.left + 1; x < cell.right - 1; ++x) {
                const COLORREF pixel = GetPixel(picture, x, y);
                if (pixel == barColour) barRight = std::max(barRight, x);
                if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 200)
                    textLeft = std::min(textLeft, x);
            }
        }
        EXPECT_GT(barRight, cell.left + 10) << "no bar drawn";
        EXPECT_LT(textLeft, cell.right) << "no figure drawn";
        EXPECT_LT(barRight, textLeft);
        barRights[row] = barRight;
    }
    EXPECT_GT(barRights[0], barRights[1]);  // 71.1 % against 28.4 %
    SelectObject(picture, old);
    DeleteObject(bitmap);
    DeleteDC(picture);
}

// While a scan waits or runs the lists keep the last completed scan, greyed
// with the button that clears a type; its completion fills them again.
TEST_F(LargestFilesWindowTest, GreyedDuringAScanAndFilledWhenItCompletes) {
    const std::vector<std::string> before = Column(files, 1);
    fixture.AddFile("c/new.bin", 900000);
    {
        // The scan cannot start its work while the lock is held here.
        const std::lock_guard<std::mutex> held(app.document->Totals().control.scanLock);
        app.document->StartScan(fixture.Root().c_str());
        EXPECT_TRUE(PumpUntil([this] { return !IsWindowEnabled(files); }, 3000));
        EXPECT_FALSE(IsWindowEnabled(types));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, kShowAllId)));
        EXPECT_EQ(Column(files, 1), before);
    }
    ASSERT_TRUE(PumpUntil(ScanEnded, 10000));
    PumpFor(100);
    EXPECT_TRUE(IsWindowEnabled(files));
    EXPECT_TRUE(IsWindowEnabled(types));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, kShowAllId)));
    EXPECT_EQ(Cell(files, 0, 1), "new.bin");
    EXPECT_EQ(Column(files, 1).size(), 5u);
}

TEST_F(LargestFilesWindowTest, EnterRevealsTheFileInItsFittedFolder) {
    const int row = RowNamed(files, "b.txt");
    ASSERT_GE(row, 0);
    FocusRow(files, row);
    SendMessageA(files, WM_KEYDOWN, VK_RETURN, 0);
    PumpFor(50);

    FolderNode* folder = nullptr;
    for (int32_t i = 0; FolderNode* child = app.document->Root()->ChildAt(i); ++i) {
        if (std::string(child->DisplayName()) == "a") folder = child;
    }
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(folder->filesShown);
    EXPECT_DOUBLE_EQ(MapView()->Top(), folder->position);
    EXPECT_NE(MapView()->LabelX(), ZoomView::kNoLabel);
    EXPECT_EQ(StatusPart(app.statusBar, 1), fixture.Root() + "\\a\\b.txt");
    // The folder fills its column from top to bottom of the map.
    HDC map = ViewPictureContext(app.viewWindow, ViewPicture::Map);
    const int x = MapView()->ColumnMiddle(1);
    const COLORREF top = GetPixel(map, x, 2);
    EXPECT_EQ(GetPixel(map, x, MapView()->Height() - 3), top);
    EXPECT_NE(top, RGB(0, 0, 0));
}

// Runs open (a command that leads to the shell's delete) and answers the
// shell's confirmation; then big.iso must be gone from disk, list, map and
// totals, and the figures must be a new scan's.
void DeleteBigFileThrough(const LargestFilesWindowTest* test, const std::function<void()>& open);

TEST_F(LargestFilesWindowTest, ShellDeleteFromTheListsMenuUpdatesListMapAndTotals) {
    FocusRow(files, RowNamed(files, "big.iso"));
    SetTrackPopupMenu(ChooseDelete);
    // The context-menu key.
    DeleteBigFileThrough(this, [this] {
        SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(files), -1);
    });
    SetTrackPopupMenu(nullptr);
}

TEST_F(LargestFilesWindowTest, DeleteKeyUpdatesListMapAndTotals) {
    FocusRow(files, RowNamed(files, "big.iso"));
    DeleteBigFileThrough(this, [this] { SendMessageA(files, WM_KEYDOWN, VK_DELETE, 0); });
}

TEST_F(LargestFilesWindowTest, ShellDeleteFromTheMapUpdatesListMapAndTotals) {
    const TextString path((fixture.Root() + "\\a\\big.iso").c_str());
    SetTrackPopupMenu(ChooseDelete);
    DeleteBigFileThrough(this, [&path] {
        ShowNodeMenu(app.viewWindow, NodeKind::File, path, POINT{10, 10});
    });
    SetTrackPopupMenu(nullptr);
}

void DeleteBigFileThrough(const LargestFilesWindowTest* test, const std::function<void()>& open) {
    const std::string big = test->fixture.Root() + "\\a\\big.iso";
    ASSERT_NE(GetFileAttributesA(big.c_str()), INVALID_FILE_ATTRIBUTES);
    const double sizeBefore = app.document->Root()->Size();
    ASSERT_TRUE(MapView()->IsFitted());
    // Off every window: the status bar then shows the totals.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    SetStatusText(0, "stale");
    // The shell asks before it deletes; the tick never says done, so the
    // run ends when the command returns.
    RunDriven(
        open,
        [] {
            HWND confirm = FindThreadWindow("#32770");
            if (confirm) PostMessageA(confirm, WM_COMMAND, IDYES, 0);
            return false;
        },
        3000);
    PumpFor(100);
    ASSERT_EQ(GetFileAttributesA(big.c_str()), INVALID_FILE_ATTRIBUTES);

    EXPECT_EQ(RowNamed(test->files, "big.iso"), -1);
    EXPECT_EQ(Column(test->files, 1).size(), 3u);
    EXPECT_EQ(Column(test->types, 0), (std::vector<std::string>{".mp4", ".txt", ".log"}));
    EXPECT_DOUBLE_EQ(app.document->Root()->Size(), sizeBefore - 500000);
    // The map stays fitted to the smaller tree: its root column runs down to
    // the last row, and the figures are the new ones without a move.
    const FolderNode* root = app.document->Root();
    EXPECT_TRUE(MapView()->IsFitted());
    EXPECT_GE(MapView()->RowOf(root->position + root->Size()), MapView()->Height() - 1);
    HDC map = ViewPictureContext(app.viewWindow, ViewPicture::Map);
    EXPECT_NE(GetPixel(map, MapView()->ColumnMiddle(0), MapView()->Height() - 2), RGB(0, 0, 0));
    EXPECT_EQ(StatusPart(app.statusBar, 0),
              std::string("Files: ") + GroupThousands(app.document->Totals().totalFiles) +
                  "   Directories: " + GroupThousands(app.document->Totals().totalFolders));

    // The figures a new scan of the same tree gives.
    FolderNode fresh;
    fresh.path.Assign(test->fixture.Root().c_str());
    ScanTotals freshTotals;
    double running = 0.0;
    Enumerate(fresh, &running, &freshTotals);
    fresh.Walk(SortChildren, WalkOrder::ParentsFirst);
    EXPECT_EQ(app.document->Totals().totalFiles, freshTotals.totalFiles);
    EXPECT_EQ(app.document->Totals().totalFolders, freshTotals.totalFolders);
    EXPECT_DOUBLE_EQ(app.document->Root()->Size(), fresh.Size());
    for (int32_t i = 0; FolderNode* child = fresh.ChildAt(i); ++i) {
        FolderNode* kept = app.document->Root()->ChildAt(i);
        ASSERT_NE(kept, nullptr);
        EXPECT_STREQ(kept->path.Text(), child->path.Text());
        EXPECT_DOUBLE_EQ(kept->Size(), child->Size());
        EXPECT_DOUBLE_EQ(kept->position, child->position);
        EXPECT_EQ(kept->fileCount, child->fileCount);
    }
}

}  // namespace
