// The map as pixels: rectangles, frames, fills and labels in the offscreen
// pictures, and the label laid over the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "tests/support/fixture_tree.h"
#include "view/map_commands.h"
#include "view/map_painter_win32.h"
#include "window_test_support.h"

namespace {

using MapPainterTest = ViewWindowTest;

// Nothing but the fill and the frame inside a node's rectangle.
void ExpectPlainRectangle(const Pixels& map, const FolderNode& node, int left, int top, int right,
                          int bottom, const Rgb& frame) {
    SCOPED_TRACE(node.path.Text());
    for (int x = left; x < right; ++x) {
        EXPECT_EQ(map.At(x, top), frame) << x;
        EXPECT_EQ(map.At(x, bottom - 1), frame) << x;
    }
    for (int y = top; y < bottom; ++y) {
        EXPECT_EQ(map.At(left, y), frame) << y;
        EXPECT_EQ(map.At(right - 1, y), frame) << y;
    }
    // Left of the labels and below them, the fill alone.
    EXPECT_EQ(map.CountOther(left + 1, top + 1, left + 4, bottom - 1, {NodeFill(node)}), 0);
    EXPECT_EQ(map.CountOther(left + 1, top + 30, right - 1, bottom - 1, {NodeFill(node)}), 0);
}

// The label font's line height, as the last pass drew with it.
int LabelLineHeight(HWND window) {
    TEXTMETRICW metrics = {};
    GetTextMetricsW(ViewPictureContext(window, ViewPicture::Map), &metrics);
    return metrics.tmHeight;
}

// Where the label lines stand inside a rectangle: the name from 3 rows below
// its top, the size one line height lower, nothing below the lines written.
void ExpectLabelsAt(HWND window, const Pixels& map, const FolderNode& node, int left, int top,
                    int right, int bottom, int lines = 2) {
    SCOPED_TRACE(node.path.Text());
    const std::initializer_list<Rgb> plain = {NodeFill(node), kFolderFrame, kItemFrame};
    const int line = LabelLineHeight(window);
    if (lines == 0) {
        EXPECT_EQ(map.CountOther(left, top, right, bottom, plain), 0);
        return;
    }
    // Glyphs start at the text's x or a side bearing after it.
    const int column = map.FirstOtherColumn(left, top, right, bottom, plain);
    EXPECT_GE(column, left + 4);
    EXPECT_LE(column, left + 5);
    const int first = map.FirstOtherRow(left, top, right, bottom, plain);
    EXPECT_GE(first, top + 3);
    EXPECT_LT(first, top + 3 + line);
    if (lines == 2) {
        EXPECT_GT(map.CountOther(left, top + 3 + line, right, top + 3 + 2 * line, plain), 0);
    }
    EXPECT_EQ(map.CountOther(left, top + 3 + lines * line, right, bottom, plain), 0);
}

// The worked example: 1000 bytes over 300 rows, A (600) above B (400).
TEST_F(MapPainterTest, WorkedExampleIsDrawnPixelForPixel) {
    FolderNode* root = Show(WorkedExampleTree());
    const Pixels map = ReadPicture(window, ViewPicture::Map);
    FolderNode* a = NodeNamed(root, "A");
    FolderNode* b = NodeNamed(root, "B");
    ASSERT_EQ(NodeFill(*a), (Rgb{FillColour(PathHash("C:\\data\\A", 9))}));
    // The two depths share the width.
    const int32_t column = view->ColumnOf(1);
    const int32_t end = view->ColumnOf(2);
    EXPECT_EQ(column, view->Width() / 2);
    EXPECT_EQ(end, view->Width());

    ExpectPlainRectangle(map, *a, column, 0, end, 180, kFolderFrame);
    ExpectPlainRectangle(map, *b, column, 180, end, 300, kFolderFrame);
    ExpectPlainRectangle(map, *root, 0, 0, column, 300, kFolderFrame);
    ExpectLabelsAt(window, map, *a, column, 0, end, 180);
    ExpectLabelsAt(window, map, *b, column, 180, end, 300);
    ExpectLabelsAt(window, map, *root, 0, 0, column, 300);
    // Black beyond the tree: below the view and right of the last column.
    EXPECT_EQ(map.CountOther(0, 300, 1600, 1200, {kMapBackground}), 0);
    EXPECT_EQ(map.CountOther(end, 0, 1600, 300, {kMapBackground}), 0);
}

// One node alone, its rows set by the byte positions at a scale of one pixel
// per byte.
TEST_F(MapPainterTest, EdgeRowsDecideWhatIsDrawn) {
    const struct {
        const char* name;
        double top;
        double position;
        double size;
        int firstRow;  // -1: not drawn
        int lastRow;
        int lines;  // label lines, for a font of 14 to 17 rows
    } cases[] = {
        {"bottom row 9", 0, 0, 9, -1, -1, 0},
        {"bottom row 10", 0, 0, 10, 0, 9, 0},
        {"top row height - 10", 0, 290, 20, 290, 299, 0},
        {"top row height - 9", 0, 291, 20, -1, -1, 0},
        {"h 1", 0, 100, 1, -1, -1, 0},
        {"h 2", 0, 100, 2, 100, 101, 0},
        {"h 30", 0, 100, 30, 100, 129, 1},
        {"h 31", 0, 100, 31, 100, 130, 1},
        {"partly above the view", 50, 0, 200, 0, 149, 2},
        {"taller than the view", 50, 0, 1000, 0, 299, 2},
        {"far below the rows' range", 0, 1e12, 10, -1, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* root = new FolderNode;
        root->path.Assign("T:\\n");
        root->position = c.position;
        root->filesSize = c.size;
        document.SetRoot(root);
        view->SetMapping(1.0, c.top);
        view->RepaintAll();
        const int line = LabelLineHeight(window);
        ASSERT_GE(line, 14);
        ASSERT_LE(line, 17);
        const Pixels map = ReadPicture(window, ViewPicture::Map, 1600, 400);
        if (c.firstRow < 0) {
            EXPECT_TRUE(map.AllBlack());
            continue;
        }
        EXPECT_EQ(map.FirstOtherRow(100, 0, 101, 400, {kMapBackground}), c.firstRow);
        EXPECT_EQ(map.At(100, c.firstRow), kFolderFrame);
        EXPECT_EQ(map.At(100, c.lastRow), kFolderFrame);
        EXPECT_TRUE(map.IsBlack(100, c.lastRow + 1));
        // One column only, as wide as the map.
        EXPECT_EQ(view->ColumnOf(1), view->Width());
        EXPECT_EQ(map.CountOther(view->Width(), 0, 1600, 400, {kMapBackground}), 0);
        ExpectLabelsAt(window, map, *root, 0, c.firstRow, view->Width(), c.lastRow + 1, c.lines);
    }
}

// A box holds as many lines as fit inside its frame, a font height each,
// from 3 rows below its top: the name first, then the size.
TEST_F(MapPainterTest, BoxesHoldTheLinesThatFit) {
    view->RepaintAll();
    const int line = LabelLineHeight(window);
    ASSERT_GT(line, 0);
    const struct {
        const char* name;
        int rows;
        int lines;
    } cases[] = {
        {"a row short of one line", 3 + line, 0},
        {"one line", 4 + line, 1},
        {"a row short of two lines", 3 + 2 * line, 1},
        {"two lines", 4 + 2 * line, 2},
        {"tall", 200, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* root = new FolderNode;
        root->path.Assign("T:\\g");
        root->position = 0;
        root->filesSize = c.rows;
        document.SetRoot(root);
        view->SetMapping(1.0, 0);
        view->RepaintAll();
        const Pixels map = ReadPicture(window, ViewPicture::Map, 1600, 400);
        ExpectLabelsAt(window, map, *root, 0, 0, view->Width(), c.rows, c.lines);
        EXPECT_EQ(map.CountOther(0, c.rows, 1600, 400, {kMapBackground}), 0);
    }
}

// A name too wide for its box is cut to end in "..." inside the box: its line
// shows exactly what a box named by the cut text shows, and not a pixel of
// text lands on the frame or beyond the box (here the black right of it).
TEST_F(MapPainterTest, LongNamesEndInAnEllipsisInsideTheirBox) {
    // A tree of the same depths, for the width of the second column.
    Show(WorkedExampleTree());
    const int32_t left = view->ColumnOf(1);
    const int32_t right = view->ColumnOf(2);
    HDC map = ViewPictureContext(window, ViewPicture::Map);
    const std::string name =
        "Quarterly reports of the western region, all years, with the eastern region's beside";
    const int room = right - left - 1 - 4;  // from the text's start to the frame
    SIZE whole = {};
    GetTextExtentPoint32A(map, name.c_str(), static_cast<int>(name.size()), &whole);
    ASSERT_GT(whole.cx, room);
    std::string cut;
    for (size_t kept = name.size(); kept > 0 && cut.empty(); --kept) {
        const std::string candidate = name.substr(0, kept) + "...";
        SIZE extent = {};
        GetTextExtentPoint32A(map, candidate.c_str(), static_cast<int>(candidate.size()), &extent);
        if (extent.cx <= room) cut = candidate;
    }
    ASSERT_FALSE(cut.empty());

    auto* root = new FolderNode;
    root->path.Assign("C:\\data");
    FolderNode* wide = AddFolder(root, name.c_str(), 500);
    FolderNode* fitting = AddFolder(root, cut.c_str(), 500);
    root->foldersSize = 1000;
    LayOutChildren(root);
    Show(root);
    const Pixels pixels = ReadPicture(window, ViewPicture::Map);
    ASSERT_EQ(view->ColumnOf(1), left);
    ASSERT_EQ(view->ColumnOf(2), right);
    ExpectPlainRectangle(pixels, *wide, left, 0, right, 150, kFolderFrame);
    ExpectPlainRectangle(pixels, *fitting, left, 150, right, 300, kFolderFrame);
    ExpectLabelsAt(window, pixels, *wide, left, 0, right, 150);
    EXPECT_EQ(pixels.CountOther(right, 0, 1600, 1200, {kMapBackground}), 0);
    // The name lines, pixel for pixel as text or fill.
    const int line = LabelLineHeight(window);
    int differences = 0;
    for (int y = 3; y < 3 + line; ++y) {
        for (int x = left + 1; x < right - 1; ++x) {
            const bool wideText = !(pixels.At(x, y) == NodeFill(*wide));
            const bool fittingText = !(pixels.At(x, 150 + y) == NodeFill(*fitting));
            differences += wideText == fittingText ? 0 : 1;
        }
    }
    EXPECT_EQ(differences, 0);
}

// Before the first scan the empty map says how to start one, in the label
// font and the middle of the view; asking for a scan takes the words away.
TEST_F(MapPainterTest, GuideShowsUntilAScanIsAskedFor) {
    const char guide[] = "Choose a drive in the File menu, or Browse... for a folder.";
    auto* blank = new FolderNode;
    blank->path.Assign("C:");
    document.SetRoot(blank);
    view->RepaintAll();
    EXPECT_TRUE(ReadPicture(window, ViewPicture::Map).AllBlack());

    view->ShowGuide();
    view->RepaintAll();
    HDC context = ViewPictureContext(window, ViewPicture::Map);
    SIZE extent = {};
    GetTextExtentPoint32A(context, guide, static_cast<int>(sizeof guide - 1), &extent);
    ASSERT_LT(extent.cx, view->Width());
    ASSERT_EQ(extent.cy, LabelLineHeight(window));
    const int left = (view->Width() - extent.cx) / 2;
    const int top = (view->Height() - extent.cy) / 2;
    const Pixels map = ReadPicture(window, ViewPicture::Map);
    EXPECT_GT(map.CountOf(left, top, left + extent.cx, top + extent.cy, kGuideText), 50);
    // Nothing but the words: black all around their box.
    const int inside = map.CountOther(left - 1, top - 1, left + extent.cx + 1, top + extent.cy + 1,
                                      {kMapBackground});
    EXPECT_EQ(map.CountOther(0, 0, 1600, 1200, {kMapBackground}), inside);
    EXPECT_GT(map.CountOther(left, top, left + 10, top + extent.cy, {kMapBackground}), 0);
    EXPECT_GT(map.CountOther(left + extent.cx - 10, top, left + extent.cx, top + extent.cy,
                             {kMapBackground}),
              0);

    FixtureTree tree;
    document.StartScan(tree.Root().c_str());
    EXPECT_FALSE(view->GuideShown());
    EXPECT_TRUE(ReadPicture(window, ViewPicture::Map).AllBlack());
    while (document.ScansRunning()) Sleep(10);
    view->RepaintAll();
    EXPECT_EQ(ReadPicture(window, ViewPicture::Map).CountOf(0, 0, 1600, 1200, kGuideText), 0);
}

// Fills depend on the path's bytes alone, high bytes counted as negative;
// files and the computer root get the other frame colour.
TEST_F(MapPainterTest, FillsComeFromThePathAndFramesFromTheKind) {
    auto* root = new FolderNode;
    root->path.Assign("C:\\caf\xE9");
    AddFolder(root, "\xC0\xFF", 500);
    FolderNode* file = root->AddChild(fileTemplate);
    file->path.Assign("C:\\caf\xE9\\x.txt");
    file->filesSize = 500;
    root->foldersSize = 500;
    root->filesSize = 500;
    root->filesShown = true;
    LayOutChildren(root);
    Show(root);
    const Pixels map = ReadPicture(window, ViewPicture::Map);
    FolderNode* folder = root->ChildAt(0);
    const auto x = [this](int32_t at) { return InColumns(*view, at); };
    EXPECT_EQ(map.At(x(100), 200), NodeFill(*root));
    EXPECT_EQ(map.At(x(230), 100), NodeFill(*folder));
    EXPECT_EQ(map.At(x(230), 250), NodeFill(*file));
    EXPECT_EQ(map.At(x(120), 250), kItemFrame);
    EXPECT_EQ(map.At(x(120), 100), kFolderFrame);
    // The same path in another tree, at another depth and size: same fill.
    const Rgb folderFill = NodeFill(*folder);
    auto* other = new FolderNode;
    other->path.Assign("C:\\caf\xE9\\\xC0\xFF");
    other->filesSize = 7000;
    Show(other);
    EXPECT_EQ(ReadPicture(window, ViewPicture::Map).At(60, 200), folderFill);
}

TEST_F(MapPainterTest, WithoutATreeTheMapIsBlack) {
    Show(WorkedExampleTree());
    document.SetRoot(nullptr);
    view->RepaintAll();
    EXPECT_TRUE(ReadPicture(window, ViewPicture::Map).AllBlack());
}

// The label is a near-white band as wide as its text, which is shown as it
// is (no conversions) and cut at 255 characters.
TEST_F(MapPainterTest, LabelTextIsLiteralAndCut) {
    HDC label = ViewPictureContext(window, ViewPicture::Label);
    const std::string longName(300, '.');
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"photos", "photos"},
        {"100%s %d %n done", "100%s %d %n done"},
        {longName, longName.substr(0, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        view->ShowLabel(c.text.c_str(), view->LabelX(), view->LabelY());
        view->RepaintLabel();
        SIZE extent = {};
        GetTextExtentPoint32A(label, c.shown.c_str(), static_cast<int>(c.shown.size()), &extent);
        ASSERT_LT(extent.cx, 1600);
        const Pixels pixels = ReadPicture(window, ViewPicture::Label, 1600, 40);
        // Glyph edges may be smoothed, but nothing in the band is black.
        EXPECT_EQ(pixels.CountOf(0, 0, extent.cx, extent.cy, kLabelKey), 0);
        EXPECT_GT(pixels.CountOf(0, 0, extent.cx, extent.cy, kHoverLabelBackground), 0);
        EXPECT_TRUE(pixels.IsBlack(extent.cx, 0));
        EXPECT_TRUE(pixels.IsBlack(0, extent.cy));
    }
    view->HideLabel();
    view->RepaintLabel();
    EXPECT_TRUE(ReadPicture(window, ViewPicture::Label, 200, 40).AllBlack());
}

// The screen picture is the map with the label's non-black pixels laid over
// it at 30 right and 3 below the label's anchor; off the picture while no
// node is hovered.
TEST_F(MapPainterTest, PresentLaysTheLabelOverTheMap) {
    Show(WorkedExampleTree());
    const Pixels map = ReadPicture(window, ViewPicture::Map);
    EXPECT_EQ(view->LabelX(), ZoomView::kNoLabel);
    EXPECT_TRUE(ReadPicture(window, ViewPicture::Screen) == map);

    // Over A; the label's left 30 right of the pointer.
    const int32_t pointer = InColumns(*view, 130);
    const int32_t labelLeft = pointer + 30;
    OnHover(*view, pointer, 90);
    ASSERT_STREQ(view->HoverText().Text(), "A");
    const Pixels screen = ReadPicture(window, ViewPicture::Screen);
    const Pixels label = ReadPicture(window, ViewPicture::Label, 200, 40);
    int laid = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Rgb expected =
                label.IsBlack(x, y) ? map.At(labelLeft + x, 93 + y) : label.At(x, y);
            EXPECT_EQ(screen.At(labelLeft + x, 93 + y), expected) << x << ", " << y;
            laid += label.IsBlack(x, y) ? 0 : 1;
        }
    }
    EXPECT_GT(laid, 0);
    EXPECT_EQ(screen.At(labelLeft, 93), kHoverLabelBackground);
    EXPECT_EQ(screen.CountOther(0, 0, labelLeft, 1200, {}),
              map.CountOther(0, 0, labelLeft, 1200, {}));
    EXPECT_EQ(screen.At(100, 100), map.At(100, 100));

    // The background takes the label away.
    OnHover(*view, InColumns(*view, 700), 10);
    EXPECT_TRUE(ReadPicture(window, ViewPicture::Screen) == ReadPicture(window, ViewPicture::Map));
    // So does a zoom with the pointer off the map (this window is not even
    // shown): the label would name what is no longer at its place.
    OnHover(*view, pointer, 90);
    ASSERT_EQ(ReadPicture(window, ViewPicture::Screen).At(labelLeft, 93), kHoverLabelBackground);
    ZoomCommand(*view, 120, 0);
    EXPECT_STREQ(view->HoverText().Text(), "");
    EXPECT_TRUE(ReadPicture(window, ViewPicture::Screen) == ReadPicture(window, ViewPicture::Map));
}

// A hover composes only where the old and the new label lie; the screen
// picture and the window end exactly as after a full compose, step by step
// along a path across nodes, onto the last label's own place, off the map
// and back, and to the view's edges.
TEST_F(MapPainterTest, HoverComposesWhatTheFullComposeDoes) {
    Show(WorkedExampleTree());
    ShowWindow(parent, SW_SHOWNA);
    const struct {
        int x, y;
    } path[] = {{130, 90},  {135, 95},  {10, 290}, {200, 10}, {700, 10}, {130, 90},
                {239, 299}, {230, 290}, {0, 0},    {20, 150}, {125, 180}};
    std::vector<Pixels> composed;
    for (const auto& p : path) {
        OnHover(*view, InColumns(*view, p.x), p.y);
        view->RepaintAll();
        composed.push_back(ReadPicture(window, ViewPicture::Screen));
    }
    OnHover(*view, InColumns(*view, 700), 10);
    view->RepaintAll();
    for (size_t i = 0; i < composed.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "to " << path[i].x << ", " << path[i].y);
        OnHover(*view, InColumns(*view, path[i].x), path[i].y);
        EXPECT_TRUE(ReadPicture(window, ViewPicture::Screen) == composed[i]);
        HDC shown = GetDC(window);
        const Pixels onScreen(shown, view->Width(), view->Height());
        ReleaseDC(window, shown);
        EXPECT_TRUE(onScreen ==
                    ReadPicture(window, ViewPicture::Screen, view->Width(), view->Height()));
    }
}

// Names come in the program's code page, UTF-8 under its manifest; they are
// drawn as those characters whatever the font's own character set (the map
// draws with the system font, whose ANSI set would read them as 1252).
TEST_F(MapPainterTest, NamesAreDrawnAsTheirCharacters) {
    ASSERT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
    HDC screen = GetDC(nullptr);
    auto drawn = [screen](bool wide) {
        HDC context = CreateCompatibleDC(screen);
        HBITMAP picture = CreateCompatibleBitmap(screen, 200, 20);
        HGDIOBJ old = SelectObject(context, picture);
        RECT all = {0, 0, 200, 20};
        FillRect(context, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        if (wide) {
            TextOutW(context, 0, 0, L"caf\u00e9 \u043f\u0430\u043f\u043a\u0430", 10);
        } else {
            TextOutF(context, 0, 0, "%s", "caf\xC3\xA9 \xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0");
        }
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 200; ++x) pixels.push_back(GetPixel(context, x, y));
        }
        SelectObject(context, old);
        DeleteDC(context);
        DeleteObject(picture);
        return pixels;
    };
    const std::vector<COLORREF> expected = drawn(true);
    EXPECT_TRUE(drawn(false) == expected);
    ReleaseDC(nullptr, screen);
}

}  // namespace
