// The map window at the sizes of today's screens: a real scan fitted to the
// view fills the window's client area to its last row, on pictures that grow
// with it, and nothing shows the window class's background.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "tests/support/fixture_tree.h"
#include "view/map_commands.h"
#include "view/view_window_win32.h"
#include "window_test_support.h"

namespace {

constexpr char kParentClass[] = "VellumapViewSizeTestParent";

Rgb ClassBackground() {
    const COLORREF c = GetSysColor(COLOR_BTNFACE);
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

Pixels ReadClientArea(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    HDC shown = GetDC(window);
    Pixels pixels(shown, client.right, client.bottom);
    ReleaseDC(window, shown);
    return pixels;
}

// A frameless top-level window stands for the main window: its client area
// is the size under test, and the document is resized to it as the main
// window's WM_SIZE does.
class ViewWindowSizeTest : public testing::Test {
protected:
    ViewWindowSizeTest() {
        auto owned = std::make_unique<ZoomView>(&document);
        view = owned.get();
        document.AttachView(std::move(owned));
        WNDCLASSA parentClass = {};
        parentClass.lpfnWndProc = DefWindowProcA;
        parentClass.hInstance = GetModuleHandleA(nullptr);
        parentClass.lpszClassName = kParentClass;
        RegisterClassA(&parentClass);
        parent =
            CreateWindowExA(0, kParentClass, "Vellumap view size test", WS_POPUP | WS_CLIPCHILDREN,
                            0, 0, 800, 400, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        window = CreateViewWindow(parent, 0, 0, view);
    }
    ~ViewWindowSizeTest() override {
        DestroyViewWindow(window);
        DestroyWindow(parent);
    }

    void SetUp() override {
        ASSERT_NE(parent, nullptr);
        ASSERT_NE(window, nullptr);
        FixtureTree* tree = new FixtureTree;  // kept until the test ends
        fixture.reset(tree);
        tree->AddFolder("big");
        tree->AddFolder("big/inner");
        tree->AddFolder("small");
        tree->AddFile("big/inner/a.bin", 600000);
        tree->AddFile("big/b.bin", 200000);
        tree->AddFile("small/c.bin", 150000);
        tree->AddFile("d.txt", 50000);
        document.StartScan(tree->Root().c_str());
        while (document.ScansRunning()) Sleep(10);
        document.OnScanCompleted();
        ASSERT_NE(document.Root(), nullptr);
        ShowWindow(parent, SW_SHOWNA);
    }

    void SizeMainClient(int width, int height) {
        SetWindowPos(parent, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        document.Resize(width, height);
        document.FitView(document.Root());
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }

    std::unique_ptr<FixtureTree> fixture;
    DiskDocument document;
    ZoomView* view = nullptr;
    HWND parent = nullptr;
    HWND window = nullptr;
};

TEST_F(ViewWindowSizeTest, FittedScanFillsTheClientAreaAtEverySize) {
    const struct {
        int width, height;
    } sizes[] = {{800, 400}, {1600, 1200}, {2560, 1440}, {3840, 2160}, {800, 400}};
    ASSERT_GE(GetSystemMetrics(SM_CXVIRTUALSCREEN), 3840) << "run on a screen that large";
    ASSERT_GE(GetSystemMetrics(SM_CYVIRTUALSCREEN), 2160);
    FolderNode* root = document.Root();
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        SizeMainClient(size.width, size.height);
        RECT client = {};
        GetClientRect(window, &client);
        // The map is the client area, inside the window's edge and scroll bar.
        EXPECT_EQ(view->Width(), client.right);
        EXPECT_EQ(view->Height(), client.bottom);
        ASSERT_GT(client.bottom, 100);
        EXPECT_EQ(view->RowOf(root->position + root->Size()), client.bottom);

        const Pixels shown = ReadClientArea(window);
        const int last = client.bottom - 1;
        // The root's rectangle ends on the last row: its frame there, its fill above.
        EXPECT_EQ(shown.At(60, last), kFolderFrame);
        EXPECT_EQ(shown.At(60, last - 1), NodeFill(*root));
        EXPECT_EQ(shown.CountOther(1, last - 40, view->ColumnOf(1) - 1, last, {NodeFill(*root)}),
                  0);
        EXPECT_EQ(shown.CountOf(0, 0, client.right, client.bottom, ClassBackground()), 0);
        // The depths share the width at every size: the deepest column's
        // frame stands on the window's last pixel column.
        ASSERT_GT(view->SharedColumns(), 0);
        EXPECT_EQ(view->ColumnOf(view->SharedColumns()), client.right);
        EXPECT_GT(shown.CountOf(client.right - 1, 0, client.right, client.bottom, kFolderFrame), 0);
    }
}

// Where the memory for larger pictures cannot be had (the address space
// taken in pieces smaller than a picture), the old pictures stay and the map
// is drawn within them, the rest black; the next size change grows them.
TEST_F(ViewWindowSizeTest, WithoutMemoryTheOldPicturesStay) {
    SizeMainClient(800, 400);
    constexpr SIZE_T kPiece = 16 << 20;  // half a picture at 3840 x 2160
    std::vector<void*> taken;
    taken.reserve(256);
    while (void* piece = VirtualAlloc(nullptr, kPiece, MEM_RESERVE, PAGE_NOACCESS)) {
        if (taken.size() == taken.capacity()) break;
        taken.push_back(piece);
    }
    SizeMainClient(3840, 2160);
    for (void* piece : taken) VirtualFree(piece, 0, MEM_RELEASE);
    ASSERT_GT(taken.size(), 8u);

    EXPECT_EQ(PictureSize(window, ViewPicture::Map).cx, 1600);
    EXPECT_EQ(PictureSize(window, ViewPicture::Map).cy, 1200);
    const Pixels client = PrintedClient(window);
    FolderNode* root = document.Root();
    EXPECT_EQ(client.At(60, 600), NodeFill(*root));
    EXPECT_EQ(client.At(60, 1199), NodeFill(*root));
    EXPECT_EQ(client.CountOther(0, 1200, client.width, client.height, {kMapBackground}), 0);
    EXPECT_EQ(client.CountOther(1600, 0, client.width, client.height, {kMapBackground}), 0);
    EXPECT_EQ(client.CountOf(0, 0, client.width, client.height, ClassBackground()), 0);

    SizeMainClient(3840, 2160);
    EXPECT_EQ(PictureSize(window, ViewPicture::Map).cx, view->Width());
    EXPECT_EQ(PictureSize(window, ViewPicture::Map).cy, view->Height());
    const Pixels grown = PrintedClient(window);
    EXPECT_EQ(grown.At(60, grown.height - 2), NodeFill(*root));
}

// Exposure never paints the class background: the view erases nothing
// itself, and its paint covers every pixel.
TEST_F(ViewWindowSizeTest, EraseLeavesTheBackgroundToThePaint) {
    SizeMainClient(800, 400);
    HDC shown = GetDC(window);
    HDC memory = CreateCompatibleDC(shown);
    HBITMAP bitmap = CreateCompatibleBitmap(shown, 64, 64);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    PatBlt(memory, 0, 0, 64, 64, WHITENESS);
    EXPECT_NE(SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0), 0);
    const Pixels erased(memory, 64, 64);
    EXPECT_EQ(erased.CountOther(0, 0, 64, 64, {Rgb{255, 255, 255}}), 0);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, shown);
}

}  // namespace
