// The program at the display's DPI: the window, its controls and the map take
// their pixel sizes times DPI / 96, and follow a change of DPI. The test runs
// in a prefix of 96 DPI and in one of 144 (VELLUMAP_EXPECTED_DPI says which).

#include <windows.h>
// Built on the types of <windows.h>, so after it.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/app_state.h"
#include "app/largest_files_window.h"
#include "app/main_window.h"
#include "foundation/number_format.h"
#include "tests/app/app_test_support.h"
#include "tests/support/fixture_tree.h"
#include "view/map_colours.h"
#include "view/view_window_win32.h"
#include "view/window_dpi_win32.h"
#include "view/zoom_view.h"

namespace {

// The running program's state, which the fixture starts and shuts down.
AppState& app = RunningProgram::app;

// What the program measures at each DPI, written out rather than computed.
struct DpiSizes {
    int dpi;
    int column;
    int fontHeight;
    int textIndent;
    int textTop;
    int statusPart;  // the first part's right edge
    int toolbarImage;
    int viewLeft;  // the map window's place in the client area
    int viewTop;
    int gapAboveStatus;
    int labelRight;  // the hover label's place beside the pointer
    int labelDown;
    int windowWidth;  // the first outer size
    int windowHeight;
};
constexpr DpiSizes kSizes[] = {
    {96, 120, 14, 4, 3, 400, 32, 10, 50, 10, 30, 3, 800, 400},
    {144, 180, 21, 6, 5, 600, 48, 15, 75, 15, 45, 5, 1200, 600},
};

int ExpectedDpi() {
    const char* text = std::getenv("VELLUMAP_EXPECTED_DPI");
    return text ? std::atoi(text) : 96;
}

const DpiSizes& SizesAt(int dpi) {
    for (const DpiSizes& sizes : kSizes)
        if (sizes.dpi == dpi) return sizes;
    ADD_FAILURE() << "no sizes for " << dpi << " dpi";
    return kSizes[0];
}

Rgb At(HDC context, int x, int y) {
    const COLORREF c = GetPixel(context, x, y);
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

// The smallest rectangle around the pixels in the area that are not the
// background colour; empty when there are none.
RECT InkBox(HDC context, const RECT& area, const Rgb& background) {
    RECT box = {area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (At(context, x, y) == background) continue;
            box.left = std::min<LONG>(box.left, x);
            box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1);
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box;
}

// The text as the map writes a label line, in Arial of the given cell
// height, on the background; the ink's rectangle within the area.
RECT ReferenceInk(const char* text, int fontHeight, int x, int y, const RECT& area,
                  const Rgb& background) {
    HDC screen = GetDC(nullptr);
    HDC context = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, area.right, area.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(context, bitmap);
    HFONT font =
        CreateFontA(fontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ oldFont = SelectObject(context, font);
    HBRUSH fill = CreateSolidBrush(RGB(background.red, background.green, background.blue));
    const RECT all = {0, 0, area.right, area.bottom};
    FillRect(context, &all, fill);
    DeleteObject(fill);
    SetBkMode(context, TRANSPARENT);
    SetTextColor(context, RGB(kNodeLabelText.red, kNodeLabelText.green, kNodeLabelText.blue));
    TextOutA(context, x, y, text, lstrlenA(text));
    const RECT ink = InkBox(context, area, background);
    SelectObject(context, oldFont);
    DeleteObject(font);
    SelectObject(context, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(context);
    return ink;
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

RECT RectInClient(HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND_DESKTOP, app.mainWindow, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The program with a scanned tree of 4,000 bytes: "sub" of 3,000 in the
// second column over the first three quarters, and a file the map does not show.
// Below "sub" its bytes run six columns deep, more than the window holds at
// the minimum width, so every column is the minimum wide.
class DpiTest : public RunningProgram {
protected:
    void SetUp() override {
        RunningProgram::SetUp();
        for (const char* folder :
             {"sub", "sub/2", "sub/2/3", "sub/2/3/4", "sub/2/3/4/5", "sub/2/3/4/5/6"}) {
            fixture.AddFolder(folder);
        }
        fixture.AddFile("sub/2/3/4/5/6/a.bin", 3000);
        fixture.AddFile("b.bin", 1000);
        app.document->StartScan(fixture.Root().c_str());
        ASSERT_TRUE(PumpUntil([] { return !app.document->ScansRunning(); }, 10000));
        PumpFor(50);
        ASSERT_TRUE(app.document->IsComplete());
    }

    // Everything measured at the DPI against its sizes.
    void ExpectSizes(const DpiSizes& sizes) {
        SCOPED_TRACE(testing::Message() << sizes.dpi << " dpi");
        EXPECT_EQ(app.pixels.Dpi(), sizes.dpi);

        int edges[2] = {};
        SendMessageA(app.statusBar, SB_GETPARTS, 2, reinterpret_cast<LPARAM>(edges));
        EXPECT_EQ(edges[0], sizes.statusPart);
        int imageWidth = 0;
        int imageHeight = 0;
        ImageList_GetIconSize(app.toolbarImages.normal, &imageWidth, &imageHeight);
        EXPECT_EQ(imageWidth, sizes.toolbarImage);
        EXPECT_EQ(imageHeight, sizes.toolbarImage);

        // The map window fills the client area within its frame, down to
        // the status bar; the map fills the map window.
        RECT client = {};
        GetClientRect(app.mainWindow, &client);
        const RECT view = RectInClient(app.viewWindow);
        const RECT bar = RectInClient(app.statusBar);
        EXPECT_EQ(view.left, sizes.viewLeft);
        EXPECT_EQ(view.top, sizes.viewTop);
        EXPECT_EQ(client.right - view.right, sizes.viewLeft);
        EXPECT_EQ(bar.top - view.bottom, sizes.gapAboveStatus);
        RECT mapClient = {};
        GetClientRect(app.viewWindow, &mapClient);
        EXPECT_EQ(MapView()->Width(), mapClient.right);
        EXPECT_EQ(MapView()->Height(), mapClient.bottom);
        EXPECT_EQ(MapView()->MinimumColumnWidth(), sizes.column);
        EXPECT_EQ(MapView()->SharedColumns(), 0);
        EXPECT_EQ(MapView()->ColumnOf(1), sizes.column);

        // The fitted root takes the whole first column, from the first row
        // to the last; its frame's right edge and then the black beside it
        // (below "sub") show the column's width.
        HDC map = ViewPictureContext(app.viewWindow, ViewPicture::Map);
        const FolderNode* root = app.document->Root();
        const Rgb fill = FillColour(PathHash(root->path.Text(), root->path.Length()));
        // The fit may end a row short, as the bytes' scale truncates.
        const int bottom =
            std::min(MapView()->RowOf(root->position + root->Size()), MapView()->Height());
        EXPECT_GE(bottom, MapView()->Height() - 1);
        EXPECT_EQ(At(map, sizes.column / 2, 0), kFolderFrame);
        EXPECT_EQ(At(map, sizes.column / 2, bottom - 1), kFolderFrame);
        EXPECT_EQ(At(map, sizes.column / 2, MapView()->Height()), kMapBackground);
        EXPECT_EQ(At(map, sizes.column - 2, bottom - 2), fill);
        EXPECT_EQ(At(map, sizes.column - 1, bottom - 2), kFolderFrame);
        EXPECT_EQ(At(map, sizes.column, bottom - 2), kMapBackground);
        EXPECT_EQ(At(map, sizes.column, 1), kFolderFrame);  // "sub" starts there

        // The label font's cell height, and the size line of the root's
        // label where the scaled offsets and that height put it, drawn as
        // that font draws it.
        TEXTMETRICA metrics = {};
        ASSERT_TRUE(GetTextMetricsA(map, &metrics));
        EXPECT_EQ(metrics.tmHeight, sizes.fontHeight);
        const int sizeLine = sizes.textTop + sizes.fontHeight;
        const RECT area = {1, sizeLine, sizes.column - 1, sizeLine + sizes.fontHeight};
        const RECT drawn = InkBox(map, area, fill);
        const RECT expected = ReferenceInk(SizeText(root->Size()), sizes.fontHeight,
                                           sizes.textIndent, sizeLine, area, fill);
        EXPECT_LT(drawn.left, drawn.right) << "no size line";
        EXPECT_EQ(Describe(drawn), Describe(expected));

        // The hover label's band starts beside the pointer.
        const int x = 10;
        const int y = MapView()->Height() / 2;
        OnHoverMessage(app.viewWindow, x, y);
        HDC screen = ViewPictureContext(app.viewWindow, ViewPicture::Screen);
        EXPECT_EQ(At(screen, x + sizes.labelRight, y + sizes.labelDown), kHoverLabelBackground);
        EXPECT_FALSE(At(screen, x + sizes.labelRight - 1, y + sizes.labelDown) ==
                     kHoverLabelBackground);
        EXPECT_FALSE(At(screen, x + sizes.labelRight, y + sizes.labelDown - 1) ==
                     kHoverLabelBackground);
    }

    FixtureTree fixture;
};

TEST_F(DpiTest, SizesFollowTheDisplaysDpi) {
    const int dpi = ExpectedDpi();
    EXPECT_EQ(WindowDpi(app.mainWindow), dpi);
    EXPECT_EQ(WindowDpi(app.mainWindow, nullptr), dpi);  // a system without GetDpiForWindow
    RECT outer = {};
    GetWindowRect(app.mainWindow, &outer);
    EXPECT_EQ(outer.right - outer.left, SizesAt(dpi).windowWidth);
    EXPECT_EQ(outer.bottom - outer.top, SizesAt(dpi).windowHeight);
    ExpectSizes(SizesAt(dpi));
}

// Moved to a monitor of another DPI and back: the window takes the suggested
// rectangle, and everything its sizes.
TEST_F(DpiTest, ADpiChangeResizesToTheSuggestedRectangleAndRedraws) {
    const int dpi = ExpectedDpi();
    const int other = dpi == 96 ? 144 : 96;
    RECT outer = {};
    GetWindowRect(app.mainWindow, &outer);
    for (const int next : {other, dpi}) {
        const DpiSizes& sizes = SizesAt(next);
        const RECT suggested = {outer.left + 3, outer.top + 4, outer.left + 3 + sizes.windowWidth,
                                outer.top + 4 + sizes.windowHeight};
        SendMessageA(app.mainWindow, WM_DPICHANGED, MAKEWPARAM(next, next),
                     reinterpret_cast<LPARAM>(&suggested));
        PumpFor(50);
        RECT now = {};
        GetWindowRect(app.mainWindow, &now);
        EXPECT_EQ(Describe(now), Describe(suggested));
        ExpectSizes(sizes);
    }
    // The same rectangle again: laid out anew all the same.
    const RECT same = {outer.left + 3, outer.top + 4, outer.left + 3 + SizesAt(dpi).windowWidth,
                       outer.top + 4 + SizesAt(dpi).windowHeight};
    SendMessageA(app.mainWindow, WM_DPICHANGED, MAKEWPARAM(other, other),
                 reinterpret_cast<LPARAM>(&same));
    PumpFor(50);
    EXPECT_EQ(MapView()->MinimumColumnWidth(), SizesAt(other).column);
    SendMessageA(app.mainWindow, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&same));
    PumpFor(50);
    ExpectSizes(SizesAt(dpi));
}

// The largest files window's size and columns are chosen at 96 DPI too.
TEST_F(DpiTest, LargestFilesWindowFollowsTheDpi) {
    const int scale = ExpectedDpi();
    ShowLargestFilesWindow(app);
    PumpFor(50);
    HWND window = LargestFilesWindow();
    ASSERT_NE(window, nullptr);
    RECT outer = {};
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.right - outer.left, MulDiv(720, scale, 96));
    EXPECT_EQ(outer.bottom - outer.top, MulDiv(420, scale, 96));
    HWND files = GetDlgItem(window, 101);  // the Files tab's list
    ASSERT_NE(files, nullptr);
    const int widths[] = {80, 180, 280, 130};  // Size, Name, Folder, Modified
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(SendMessageA(files, LVM_GETCOLUMNWIDTH, i, 0), MulDiv(widths[i], scale, 96))
            << "column " << i;
    }
    CloseLargestFilesWindow();
    PumpFor(20);
}

}  // namespace
