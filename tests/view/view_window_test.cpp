// The view window's messages: hover, clicks, the folder menu and its
// commands, the scroll bar, and its drawing objects' life.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/recording_status.h"
#include "tests/support/wide_paths_win32.h"
#include "view/view_commands.h"
#include "view/view_window_win32.h"
#include "window_test_support.h"

namespace {

// What "Open" and "Open Containing Folder" asked of the shell: the texts in
// UTF-8, the wide file as it was.
struct ShellCall {
    std::string verb;
    std::string file;
    std::wstring wideFile;
    HWND owner;
};
std::vector<ShellCall> shellCalls;

std::string Utf8(LPCWSTR text) {
    if (!text) return "";
    char bytes[4096] = {};
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes - 1, nullptr, nullptr);
    return bytes;
}

HINSTANCE WINAPI RecordShellCall(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR, LPCWSTR, INT) {
    shellCalls.push_back({Utf8(verb), Utf8(file), file ? file : L"", owner});
    return reinterpret_cast<HINSTANCE>(33);
}

// What "Open Containing Folder" asked the shell to show selected: the path of
// the one item named, as the shell reads the list back. The answer is the
// test's to choose; by default the shell cannot, and the folder is explored.
std::vector<std::string> selectCalls;
HRESULT selectAnswer = E_FAIL;

HRESULT WINAPI RecordSelectCall(PCIDLIST_ABSOLUTE list, UINT count, PCUITEMID_CHILD_ARRAY, DWORD) {
    wchar_t path[MAX_PATH] = {};
    if (count != 0 || !SHGetPathFromIDListW(list, path)) {
        selectCalls.push_back("?");
    } else {
        selectCalls.push_back(Utf8(path));
    }
    return selectAnswer;
}

// Closes whatever menu is tracking once its modal loop runs, and notes that
// it did.
int menusClosed = 0;
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    ++menusClosed;
    EndMenu();
}

class ViewWindowMessagesTest : public ViewWindowTest {
protected:
    ViewWindowMessagesTest() {
        SetStatusSink(&status);
        SetShellExecute(window, RecordShellCall);
        SetOpenFolderAndSelect(window, RecordSelectCall);
        shellCalls.clear();
        selectCalls.clear();
        selectAnswer = E_FAIL;
        menusClosed = 0;
    }
    ~ViewWindowMessagesTest() override {
        SetShellExecute(window, nullptr);
        SetOpenFolderAndSelect(window, nullptr);
    }

    void Send(UINT message, WPARAM wParam, int x, int y) {
        SendMessageA(window, message, wParam, MAKELPARAM(x, y));
    }
    // A right click whose menu, if one opens, is closed again at once.
    void RightClick(int x, int y) {
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseMenu);
        Send(WM_RBUTTONDOWN, MK_RBUTTON, x, y);
        KillTimer(nullptr, timer);  // no menu opened: it has not fired
    }

    RecordingStatus status;
};

TEST_F(ViewWindowMessagesTest, HoverWritesBothStatusParts) {
    FolderNode* root = Show(WorkedExampleTree());
    FolderNode* a = NodeNamed(root, "A");
    a->fileCount = 7;
    document.Totals().totalFiles = 1234;
    document.Totals().totalFolders = 2;
    const struct {
        int x;
        int y;
        std::string counts;
        std::string path;
    } cases[] = {
        {130, 90, std::string("Files=7     Directories=0    Size=") + SizeText(600) + " ",
         "C:\\data\\A"},
        {60, 90, std::string("Files=0     Directories=2    Size=") + SizeText(1000) + " ",
         "C:\\data"},
        {500, 90, "Files: 1,234   Directories: 2", "C:\\data"},
        // The words of the point are taken as unsigned: y -5 is far below.
        {60, -5, "Files: 1,234   Directories: 2", "C:\\data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        status.texts.clear();
        Send(WM_MOUSEMOVE, 0, InColumns(*view, c.x), c.y);
        ASSERT_EQ(status.texts.size(), 2u);
        EXPECT_EQ(status.texts[0].part, 0);
        EXPECT_EQ(status.texts[0].text, c.counts);
        EXPECT_EQ(status.texts[1].part, 1);
        EXPECT_EQ(status.texts[1].text, c.path);
    }
}

TEST_F(ViewWindowMessagesTest, LeftClickFitsTheNodeOrTheRoot) {
    FolderNode* root = Show(WorkedExampleTree());
    Send(WM_LBUTTONDOWN, MK_LBUTTON, InColumns(*view, 130), 250);  // B
    EXPECT_EQ(view->Scale(), Rounded(300.0 / 400.0));
    EXPECT_EQ(view->Top(), 600.0);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, InColumns(*view, 700), 10);  // the background
    EXPECT_EQ(view->Scale(), Rounded(300.0 / 1000.0));
    EXPECT_EQ(view->Top(), root->position);
}

TEST_F(ViewWindowMessagesTest, RightClickOnAFolderOpensTheFolderMenu) {
    FolderNode* root = Show(WorkedExampleTree());
    HMENU menu = FolderMenu(window);
    const char* texts[] = {"Open", "Open Containing Folder", "Fit to window", "Show files",
                           "Collapse Files"};
    const UINT ids[] = {50005, 50003, 50004, 50001, 50002};
    ASSERT_EQ(GetMenuItemCount(menu), 5);
    for (int i = 0; i < 5; ++i) {
        char text[64] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, texts[i]);
        EXPECT_EQ(GetMenuItemID(menu, i), ids[i]);
    }

    RightClick(InColumns(*view, 130), 250);
    EXPECT_EQ(menusClosed, 1);  // the menu's own loop ran the timer
    EXPECT_EQ(view->Selected(), NodeNamed(root, "B"));

    // The background and the computer root open nothing and keep the choice.
    RightClick(InColumns(*view, 700), 10);
    EXPECT_EQ(menusClosed, 1);
    EXPECT_EQ(view->Selected(), NodeNamed(root, "B"));
}

TEST_F(ViewWindowMessagesTest, FolderMenuCommands) {
    Show(WorkedExampleTree());
    // Nothing selected: nothing happens.
    for (int id : {kCommandOpen, kCommandOpenContainingFolder, kCommandFitToWindow,
                   kCommandShowFiles, kCommandCollapseFiles}) {
        SendMessageA(window, WM_COMMAND, static_cast<WPARAM>(id), 0);
    }
    EXPECT_TRUE(shellCalls.empty());
    EXPECT_EQ(view->Scale(), Rounded(0.3));

    RightClick(InColumns(*view, 130), 90);  // A, at C:\data\A
    SendMessageA(window, WM_COMMAND, kCommandFitToWindow, 0);
    EXPECT_EQ(view->Scale(), Rounded(300.0 / 600.0));
    // "Open" opens the folder itself; its containing folder, when the shell
    // cannot show it selected there, is explored.
    SendMessageA(window, WM_COMMAND, kCommandOpen, 0);
    SendMessageA(window, WM_COMMAND, kCommandOpenContainingFolder, 0);
    ASSERT_EQ(shellCalls.size(), 2u);
    EXPECT_EQ(shellCalls[0].verb, "");
    EXPECT_EQ(shellCalls[0].file, "C:\\data\\A");
    EXPECT_EQ(shellCalls[1].verb, "explore");
    EXPECT_EQ(shellCalls[1].file, "C:\\data");
}

// Show files and Collapse Files over a real scan; then every folder's
// rectangle carries the fill of its path.
TEST_F(ViewWindowMessagesTest, ScannedFolderShowsAndCollapsesItsFiles) {
    FixtureTree tree;
    tree.AddFolder("big");
    tree.AddFolder("big/inner");
    tree.AddFolder("small");
    tree.AddFile("big/inner/a.bin", 600000);
    tree.AddFile("big/b.bin", 200000);
    tree.AddFile("small/c.bin", 150000);
    tree.AddFile("d 100% & ^.txt", 50000);
    document.StartScan(tree.Root().c_str());
    while (document.ScansRunning()) Sleep(10);
    document.OnScanCompleted();

    FolderNode* root = document.Root();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->Size(), 1000000.0);
    const Pixels map = ReadPicture(window, ViewPicture::Map);
    for (const Visit& v : AllNodes(root)) {
        SCOPED_TRACE(v.node->path.Text());
        const int top = view->RowOf(v.node->position);
        const int bottom = view->RowOf(v.node->position + v.node->Size());
        ASSERT_GT(bottom - top, 40);
        EXPECT_EQ(map.At(view->ColumnOf(v.depth) + 60, bottom - 5), NodeFill(*v.node));
    }

    RightClick(InColumns(*view, 60), 290);  // the root, in the first column
    ASSERT_EQ(view->Selected(), root);
    SendMessageA(window, WM_COMMAND, kCommandShowFiles, 0);
    ASSERT_EQ(root->ChildCount(), 3);
    FolderNode* file = root->ChildAt(2);
    EXPECT_EQ(file->Kind(), NodeKind::File);
    EXPECT_EQ(std::string(file->DisplayName()), "d 100% & ^.txt");
    const int row = (view->RowOf(file->position) + view->RowOf(file->position + file->Size())) / 2;
    EXPECT_EQ(ReadPicture(window, ViewPicture::Map).At(InColumns(*view, 180), row),
              NodeFill(*file));

    // A file hands the shell its own path as it is, to open with its own verb.
    view->Select(file);
    SendMessageA(window, WM_COMMAND, kCommandOpen, 0);
    ASSERT_EQ(shellCalls.size(), 1u);
    EXPECT_EQ(shellCalls[0].verb, "");
    EXPECT_EQ(shellCalls[0].file, tree.Path("d 100% & ^.txt"));

    // A folder opens itself with its default verb. Its containing folder
    // opens with the folder selected in it, or, where the shell cannot show
    // that, is explored.
    view->Select(NodeNamed(root, "big"));
    shellCalls.clear();
    SendMessageA(window, WM_COMMAND, kCommandOpen, 0);
    selectAnswer = S_OK;
    SendMessageA(window, WM_COMMAND, kCommandOpenContainingFolder, 0);
    selectAnswer = E_FAIL;
    SendMessageA(window, WM_COMMAND, kCommandOpenContainingFolder, 0);
    ASSERT_EQ(shellCalls.size(), 2u);
    EXPECT_EQ(shellCalls[0].verb, "");
    EXPECT_EQ(shellCalls[0].file, tree.Path("big"));
    EXPECT_EQ(shellCalls[1].verb, "explore");
    EXPECT_EQ(shellCalls[1].file, tree.Root());
    EXPECT_EQ(selectCalls, (std::vector<std::string>{tree.Path("big"), tree.Path("big")}));

    view->Select(root);
    SendMessageA(window, WM_COMMAND, kCommandCollapseFiles, 0);
    EXPECT_EQ(root->ChildCount(), 2);
    EXPECT_TRUE(ReadPicture(window, ViewPicture::Map).IsBlack(InColumns(*view, 180), row));
}

// Whether the two wide paths open the same entry.
bool SameEntry(const std::wstring& a, const std::wstring& b) {
    BY_HANDLE_FILE_INFORMATION info[2] = {};
    const std::wstring* paths[] = {&a, &b};
    for (int i = 0; i < 2; ++i) {
        HANDLE opened = CreateFileW(paths[i]->c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (opened == INVALID_HANDLE_VALUE) return false;
        const bool read = GetFileInformationByHandle(opened, &info[i]) != 0;
        CloseHandle(opened);
        if (!read) return false;
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
           info[0].nFileIndexLow == info[1].nFileIndexLow;
}

// Past MAX_PATH and with a name that only an escape names: Show files finds
// the files with their sizes, and the shell is handed each path as the wide
// calls reach it, owned by the main window.
TEST_F(ViewWindowMessagesTest, LongAndEscapedPathsReachTheShellWide) {
    FixtureTree tree;
    WidePaths made;  // removed before the tree
    const std::string deep = LongFolderPath(tree.Root());
    ASSERT_TRUE(made.AddFolder(tree.Root() + "\\" + std::string(150, 'l')));
    ASSERT_TRUE(made.AddFolder(deep));
    ASSERT_TRUE(made.AddFile(deep + "\\big.bin", 3000));
    ASSERT_TRUE(made.AddFile(deep + "\\c<0001>x.bin", 700));
    document.StartScan(deep.c_str());
    while (document.ScansRunning()) Sleep(10);
    document.OnScanCompleted();
    FolderNode* root = document.Root();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->Size(), 3700.0);

    view->Select(root);
    SendMessageA(window, WM_COMMAND, kCommandShowFiles, 0);
    ASSERT_EQ(root->ChildCount(), 2);
    FolderNode* big = root->ChildAt(0);
    FolderNode* escaped = root->ChildAt(1);
    EXPECT_EQ(big->Size(), 3000.0);
    EXPECT_EQ(escaped->Kind(), NodeKind::File);
    EXPECT_EQ(escaped->Size(), 700.0);
    ASSERT_STREQ(escaped->DisplayName(), "c<0001>x.bin");

    view->Select(big);
    SendMessageA(window, WM_COMMAND, kCommandOpen, 0);
    SendMessageA(window, WM_COMMAND, kCommandOpenContainingFolder, 0);
    view->Select(escaped);
    SendMessageA(window, WM_COMMAND, kCommandOpen, 0);
    ASSERT_EQ(shellCalls.size(), 3u);
    // Past MAX_PATH the shell gets the short form, which fits, of the very
    // same file and folder.
    EXPECT_EQ(shellCalls[0].verb, "");
    EXPECT_LT(shellCalls[0].wideFile.size(), static_cast<size_t>(MAX_PATH));
    EXPECT_TRUE(SameEntry(shellCalls[0].wideFile, WideLongPath(big->path.Text())));
    EXPECT_EQ(shellCalls[1].verb, "explore");
    EXPECT_LT(shellCalls[1].wideFile.size(), static_cast<size_t>(MAX_PATH));
    EXPECT_TRUE(SameEntry(shellCalls[1].wideFile, WideLongPath(deep.c_str())));
    // The escape decoded: Wine reaches a control character by its own path.
    EXPECT_NE(shellCalls[2].wideFile.find(L"\\c\x0001x.bin"), std::wstring::npos);
    EXPECT_NE(GetFileAttributesW(shellCalls[2].wideFile.c_str()), INVALID_FILE_ATTRIBUTES);
    for (const ShellCall& call : shellCalls) EXPECT_EQ(call.owner, parent);
}

SCROLLINFO ScrollBar(HWND window) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window, SB_VERT, &info);
    return info;
}

bool ScrollBarEnabled(HWND window) {
    SCROLLBARINFO info = {};
    info.cbSize = sizeof info;
    GetScrollBarInfo(window, OBJID_VSCROLL, &info);
    return (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0;
}

// The worked example zoomed in once about the top: 450 rows, 150 of them
// below the view. The scroll bar counts those rows, a page is the view, and
// no arrow, page or thumb request takes the map past the tree's end: the
// root fills the first column to the last row, where B's frame ends it.
TEST_F(ViewWindowMessagesTest, ScrollBarMeasuresTheTreeAndStopsAtItsEnds) {
    FolderNode* root = Show(WorkedExampleTree());
    SCROLLINFO bar = ScrollBar(window);
    EXPECT_EQ(bar.nMin, 0);
    EXPECT_EQ(bar.nMax, 299);
    EXPECT_EQ(bar.nPage, 300u);
    EXPECT_EQ(bar.nPos, 0);
    EXPECT_FALSE(ScrollBarEnabled(window)) << "nothing to scroll, yet the bar is enabled";

    POINT top = {150, 0};
    ClientToScreen(window, &top);
    SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(top.x, top.y));
    bar = ScrollBar(window);
    EXPECT_EQ(bar.nMax, 449);
    EXPECT_EQ(bar.nPage, 300u);
    EXPECT_EQ(bar.nPos, 0);
    EXPECT_TRUE(ScrollBarEnabled(window));

    const Rgb rootFill = NodeFill(*root);
    const Rgb bFill = NodeFill(*NodeNamed(root, "B"));
    const struct {
        const char* name;
        int request;
        int thumb;
        int repeat;
        int position;
    } steps[] = {
        {"fifteen clicks on the down arrow", SB_LINEDOWN, 0, 15, 150},
        {"page down at the end", SB_PAGEDOWN, 0, 3, 150},
        {"thumb to the top", SB_THUMBTRACK, 0, 1, 0},
        {"thumb to 60 % of the track", SB_THUMBTRACK, 90, 1, 90},
        {"thumb past the end", SB_THUMBTRACK, 5000, 1, 150},
        {"thumb released", SB_THUMBPOSITION, 150, 1, 150},
        {"a page up", SB_PAGEUP, 0, 1, 0},
        {"page up at the start", SB_PAGEUP, 0, 2, 0},
        {"a line down", SB_LINEDOWN, 0, 1, 30},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        for (int i = 0; i < step.repeat; ++i)
            SendMessageA(window, WM_VSCROLL, MAKEWPARAM(step.request, step.thumb), 0);
        EXPECT_EQ(ScrollBar(window).nPos, step.position);
        EXPECT_DOUBLE_EQ(view->Top(), step.position / view->Scale());
        const Pixels map = ReadPicture(window, ViewPicture::Map, view->Width(), 300);
        for (int y : {2, 100, 200, 297}) EXPECT_EQ(map.At(110, y), rootFill) << "row " << y;
        if (step.position == 150) {
            // The tree's end on the last row: B's fill above its frame.
            EXPECT_EQ(map.At(InColumns(*view, 230), 297), bFill);
            EXPECT_EQ(map.At(InColumns(*view, 230), 299), kFolderFrame);
        }
    }
}

// A scroll bar of more rows than a message's 16 bits can say: the thumb's
// full position comes from the scroll bar itself.
TEST_F(ViewWindowMessagesTest, ThumbPositionsBeyondSixteenBits) {
    FolderNode* root = Show(WorkedExampleTree());
    view->SetMapping(100.0, view->Top());  // 100,000 rows
    view->UpdateScrollBar();
    ASSERT_EQ(ScrollBar(window).nMax, 99999);
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    info.nPos = 70000;
    SetScrollInfo(window, SB_VERT, &info, FALSE);
    // Not tracking, the scroll bar reports its position as the track position.
    SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 70000 & 0xFFFF), 0);
    EXPECT_DOUBLE_EQ(view->Top(), 700.0);
    EXPECT_EQ(ScrollBar(window).nPos, 70000);
    EXPECT_EQ(
        ReadPicture(window, ViewPicture::Map, view->Width(), 300).At(InColumns(*view, 230), 150),
        NodeFill(*NodeNamed(root, "B")));
}

// The wheel zooms about the pointer: the frame between A and B, under the
// pointer, stays on its row; the label and both status parts are those of
// the node under the pointer after each step, with no mouse move.
TEST_F(ViewWindowMessagesTest, WheelKeepsTheByteUnderThePointer) {
    FolderNode* root = Show(WorkedExampleTree());
    ShowWindow(parent, SW_SHOWNA);
    UpdateWindow(parent);
    POINT pointer = {InColumns(*view, 150), 180};  // byte 600, where B starts
    ClientToScreen(window, &pointer);
    ASSERT_TRUE(SetCursorPos(pointer.x, pointer.y));
    const Rgb aFill = NodeFill(*NodeNamed(root, "A"));
    const auto aEnds = [&] {
        const int32_t x = InColumns(*view, 230);
        return ReadPicture(window, ViewPicture::Map, view->Width(), 300)
            .FirstOtherRow(x, 100, x + 1, 300, {aFill});
    };
    const int before = aEnds();
    ASSERT_GE(before, 178);
    ASSERT_LE(before, 180);

    for (int delta : {WHEEL_DELTA, WHEEL_DELTA, -WHEEL_DELTA, WHEEL_DELTA, -WHEEL_DELTA}) {
        SCOPED_TRACE(delta);
        status.texts.clear();
        SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(pointer.x, pointer.y));
        EXPECT_NEAR(view->Top() + 180 / view->Scale(), 600.0, 1e-9);
        EXPECT_NEAR(aEnds(), before, 1);
        // On the row that A and B share, the earlier sibling is hovered.
        ASSERT_EQ(status.texts.size(), 2u);
        EXPECT_EQ(status.texts[1].text, "C:\\data\\A");
        EXPECT_STREQ(view->HoverText().Text(), "A");
    }

    // Zoomed in, a scroll moves B under the still pointer.
    SendMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA),
                 MAKELPARAM(pointer.x, pointer.y));
    status.texts.clear();
    SendMessageA(window, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    ASSERT_EQ(status.texts.size(), 2u);
    EXPECT_EQ(status.texts[1].text, "C:\\data\\B");
    EXPECT_STREQ(view->HoverText().Text(), "B");
    EXPECT_EQ(view->LabelY(), 180);
}

TEST_F(ViewWindowMessagesTest, PaintCopiesTheComposedPicture) {
    Show(WorkedExampleTree());
    ShowWindow(parent, SW_SHOWNA);
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
    HDC windowContext = GetDC(window);
    const Pixels shown(windowContext, 240, 300);
    ReleaseDC(window, windowContext);
    const Pixels screen = ReadPicture(window, ViewPicture::Screen, 240, 300);
    EXPECT_EQ(shown.At(200, 100), screen.At(200, 100));
    EXPECT_EQ(shown.At(60, 250), screen.At(60, 250));
}

// Where the pictures cannot grow (here a view larger than the screen, which
// caps them), the map is drawn within them and the rest of the window is
// black, also when the window is printed into a context of the caller's.
TEST_F(ViewWindowMessagesTest, ViewPastThePicturesIsBlack) {
    ASSERT_LT(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1600);
    FolderNode* root = Show(WorkedExampleTree());
    SetWindowPos(parent, nullptr, 0, 0, 2100, 1500, SWP_NOZORDER | SWP_NOACTIVATE);
    view->Resize(2000, 1400);
    view->Fit(root);
    ASSERT_GT(view->Width(), 1600);
    ASSERT_GT(view->Height(), 1200);
    EXPECT_EQ(PictureSize(window, ViewPicture::Screen).cx, 1600);
    EXPECT_EQ(PictureSize(window, ViewPicture::Screen).cy, 1200);
    const Pixels client = PrintedClient(window);

    EXPECT_EQ(client.At(60, 600), NodeFill(*root));
    EXPECT_EQ(client.At(60, 1199), NodeFill(*root));
    EXPECT_EQ(client.CountOther(0, 1200, view->Width(), view->Height(), {kMapBackground}), 0);
    EXPECT_EQ(client.CountOther(1600, 0, view->Width(), view->Height(), {kMapBackground}), 0);
}

TEST_F(ViewWindowMessagesTest, OneWindowAndNothingLeftAfterIt) {
    EXPECT_EQ(CreateViewWindow(parent, 5, 5, view), window);
    HDC contexts[] = {ViewPictureContext(window, ViewPicture::Screen),
                      ViewPictureContext(window, ViewPicture::Label),
                      ViewPictureContext(window, ViewPicture::Map)};
    std::vector<HGDIOBJ> objects;
    for (HDC context : contexts) {
        ASSERT_NE(context, nullptr);
        objects.push_back(GetCurrentObject(context, OBJ_BITMAP));
    }
    objects.push_back(GetCurrentObject(contexts[2], OBJ_FONT));
    HMENU menu = FolderMenu(window);

    DestroyViewWindow(window);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsMenu(menu));
    for (HDC context : contexts) EXPECT_EQ(GetObjectType(context), 0u);
    for (HGDIOBJ object : objects) EXPECT_EQ(GetObjectType(object), 0u);
    EXPECT_EQ(ViewOf(window), nullptr);
    EXPECT_EQ(ViewPictureContext(window, ViewPicture::Map), nullptr);
    view->Fit(nullptr);         // draws nowhere now
    DestroyViewWindow(window);  // a second time does nothing

    // Made and released again and again, the process keeps no objects.
    const DWORD objectsBefore = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int i = 0; i < 20; ++i) {
        HWND again = CreateViewWindow(parent, 0, 0, view);
        ASSERT_NE(again, nullptr);
        view->Fit(nullptr);
        DestroyViewWindow(again);
    }
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), objectsBefore);
}

TEST(ViewWindowWithoutViewTest, NeedsTheView) {
    EXPECT_EQ(CreateViewWindow(GetDesktopWindow(), 0, 0, nullptr), nullptr);
    EXPECT_EQ(FindWindowExA(GetDesktopWindow(), nullptr, "ZizodizIvuVuvid", nullptr), nullptr);
}

}  // namespace
