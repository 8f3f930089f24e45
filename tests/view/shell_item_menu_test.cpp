// The shell's context menu for a file: binding, showing, carrying out the
// chosen entry, and the item-id lists underneath.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/name_code_page_win32.h"
#include "tests/support/fixture_tree.h"
#include "tests/support/wide_paths_win32.h"
#include "view/item_id_list_win32.h"
#include "view/shell_item_menu_win32.h"

namespace {

// Stands in for TrackPopupMenu: notes what it was shown, answers a choice.
struct Tracked {
    int calls = 0;
    int items = 0;
    bool subclassed = false;
};
// File-wide because the fake is a plain function pointer with no context to carry; the fixture
// resets tracked and chosen before each test.
Tracked tracked;
int chosen = 0;
WNDPROC ownerProcedure = nullptr;

// Stands in for the popup: counts the call, records how many entries the menu held and whether the
// owner's window procedure differed from the one saved at setup, and answers `chosen` as the
// picked command id, 0 meaning nothing was picked.
BOOL WINAPI FakeTrackPopupMenu(HMENU menu, UINT flags, int, int, int, HWND owner, const RECT*) {
    ++tracked.calls;
    tracked.items = GetMenuItemCount(menu);
    tracked.subclassed =
        reinterpret_cast<WNDPROC>(GetWindowLongPtrA(owner, GWLP_WNDPROC)) != ownerProcedure;
    // Without TPM_RETURNCMD the popup would post the choice instead of returning it, and `chosen`
    // would never reach Show.
    EXPECT_NE(flags & TPM_RETURNCMD, 0u);
    return chosen;
}

class ShellItemMenuTest : public testing::Test {
protected:
    // COM is initialized before any shell call, and the owner's procedure is saved before any menu
    // is shown, so later comparisons can tell whether Show left it changed.
    ShellItemMenuTest() {
        CoInitialize(nullptr);
        owner = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        ownerProcedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(owner, GWLP_WNDPROC));
        SetTrackPopupMenu(FakeTrackPopupMenu);
        tracked = Tracked();
        chosen = 0;
        tree.AddFile("report.txt", 1234);
    }
    // Undoes the constructor in reverse: the fake is unhooked with nullptr, then the window is
    // destroyed, then COM is released.
    ~ShellItemMenuTest() override {
        SetTrackPopupMenu(nullptr);
        DestroyWindow(owner);
        CoUninitialize();
    }

    FixtureTree tree;
    HWND owner = nullptr;
};

TEST_F(ShellItemMenuTest, AFileGetsTheShellsMenuAndTheOwnerItsProcedureBack) {
    // 0 is a dismissed menu and 10001 lies past the shell's range (1 to 10000, as
    // InvokeChosenCommandTest shows); both must come back from Show unchanged and uninvoked.
    for (int choice : {0, 10001}) {
        SCOPED_TRACE(choice);
        chosen = choice;
        ShellItemMenu menu;
        ASSERT_TRUE(menu.Bind(TextString(tree.Path("report.txt").c_str())));
        EXPECT_TRUE(menu.IsBound());
        EXPECT_EQ(menu.Count(), 1);
        // Not the shell's command: handed back, not carried out.
        EXPECT_EQ(menu.Show(owner, 10, 10), choice);
        EXPECT_EQ(tracked.calls, 1);
        EXPECT_GT(tracked.items, 0);
        // After Show the owner has its saved procedure again.
        EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(owner, GWLP_WNDPROC)),
                  ownerProcedure);
        // Cleared so the next choice counts its popup from zero.
        tracked = Tracked();
    }
    // Bound again, the first binding goes.
    ShellItemMenu menu;
    ASSERT_TRUE(menu.Bind(TextString(tree.Path("report.txt").c_str())));
    // Count stays 1, so the second Bind replaces the first binding rather than adding to it.
    ASSERT_TRUE(menu.Bind(TextString(tree.Path("report.txt").c_str())));
    EXPECT_EQ(menu.Count(), 1);
}

// Paths the shell cannot bind show nothing and answer 0.
TEST_F(ShellItemMenuTest, UnboundPathsShowNothing) {
    tree.AddFile("caf\xE9 \x80\xFF.txt", 5);
    const std::string paths[] = {
        tree.Path("gone since the scan.txt"), "Q:\\no such drive\\x.txt", "",
        tree.Path("caf\xE9 \x80\xFF.txt"),  // bound or not, but safely
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ShellItemMenu menu;
        const bool bound = menu.Bind(TextString(path.c_str()));
        EXPECT_EQ(menu.IsBound(), bound);
        chosen = 0;
        tracked = Tracked();
        EXPECT_EQ(menu.Show(owner, 0, 0), 0);
        // Compares addresses to pick out the fourth path; only the other three must fail to bind
        // and never reach the popup. The fourth is held just to agree with IsBound and answer 0.
        if (&path != &paths[3]) {
            EXPECT_FALSE(bound);
            EXPECT_EQ(tracked.calls, 0);
        }
    }
}

// A name that the program's text holds only escaped (here in a legacy code
// page, which has no form of it) is bound as the file it names.
TEST_F(ShellItemMenuTest, EscapedNamesAreBoundAsTheirFiles) {
    // The code page is set only around making and binding the file, and restored before the
    // asserts, because a failing ASSERT returns early and would leave it set for later tests.
    SetNameCodePageForTest(1252);
    WidePaths made;
    const std::string path = tree.Root() + "\\<4E2D><6587>.txt";
    const bool madeFile = made.AddFile(path, 5);
    ShellItemMenu menu;
    // Short-circuits, so Bind is tried only when the file was made.
    const bool bound = madeFile && menu.Bind(TextString(path.c_str()));
    SetNameCodePageForTest(0);
    ASSERT_TRUE(madeFile);
    ASSERT_TRUE(bound);
    EXPECT_EQ(menu.Count(), 1);
    // chosen is still 0 from the fixture, so Show answers 0 even though the popup was shown once.
    EXPECT_EQ(menu.Show(owner, 10, 10), 0);
    EXPECT_EQ(tracked.calls, 1);
    EXPECT_GT(tracked.items, 0);
}

// A context menu that only notes which command offset it was asked to carry out.
class FakeContextMenu : public IContextMenu {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The object lives on the stack, so reference counts are constant and nothing is freed through
    // COM.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContextMenu(HMENU, UINT, UINT, UINT, UINT) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InvokeCommand(CMINVOKECOMMANDINFO* info) override {
        // The command arrives as an integer offset in lpVerb rather than as a verb string, so it
        // is recorded as a number.
        offsets.push_back(reinterpret_cast<uintptr_t>(info->lpVerb));
        // The size must be that of the extended structure; that is what lets the cast below read
        // ptInvoke.
        EXPECT_EQ(info->cbSize, sizeof(CMINVOKECOMMANDINFOEX));
        EXPECT_EQ(info->nShow, SW_SHOWNORMAL);
        // Owned by the window, so that the verb's dialogs open in front.
        EXPECT_EQ(info->hwnd, kOwner);
        EXPECT_EQ(info->fMask & CMIC_MASK_PTINVOKE, static_cast<DWORD>(CMIC_MASK_PTINVOKE));
        const auto* extended = reinterpret_cast<const CMINVOKECOMMANDINFOEX*>(info);
        EXPECT_EQ(extended->ptInvoke.x, 120);
        EXPECT_EQ(extended->ptInvoke.y, 45);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCommandString(UINT_PTR, UINT, UINT*, LPSTR, UINT) override {
        return E_NOTIMPL;
    }

    // A made-up handle, only ever compared, never used as a window.
    static inline const HWND kOwner = reinterpret_cast<HWND>(0x1234);
    std::vector<uintptr_t> offsets;
};

TEST(InvokeChosenCommandTest, ShellCommandsAreInvokedAtTheirOffset) {
    // Each case maps a choice to Show's answer and the offset invoked. For example, 10000 invokes
    // offset 9999 and answers 0, while 10001, -3 and 0 invoke nothing and come back as they are.
    const struct {
        int chosen;
        int answer;
        int offset;  // -1: not invoked
    } cases[] = {
        {0, 0, -1}, {1, 0, 0}, {10000, 0, 9999}, {10001, 10001, -1}, {-3, -3, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        FakeContextMenu menu;
        EXPECT_EQ(InvokeChosenCommand(&menu, c.chosen, FakeContextMenu::kOwner, POINT{120, 45}),
                  c.answer);
        if (c.offset < 0) {
            EXPECT_TRUE(menu.offsets.empty());
        } else {
            EXPECT_EQ(menu.offsets, std::vector<uintptr_t>{static_cast<uintptr_t>(c.offset)});
        }
    }
}

// Two items of 5 and 4 bytes, then the terminator.
const BYTE kTwoItems[] = {5, 0, 'a', 'b', 'c', 4, 0, 'x', 'y', 0, 0};

TEST(ItemIdListTest, SizeCountItemsAndCopies) {
    auto list = reinterpret_cast<LPCITEMIDLIST>(kTwoItems);
    // The size leaves out the 2-byte terminator: 5 + 4 = 9.
    EXPECT_EQ(ItemIdListSize(list), 9u);
    EXPECT_EQ(ItemIdListCount(list), 2);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(ItemIdListItem(list, 0)), kTwoItems);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(ItemIdListItem(list, 1)), kTwoItems + 5);
    // Index 2 is the terminator itself at byte 9; only an index past it gives nullptr.
    EXPECT_EQ(reinterpret_cast<const BYTE*>(ItemIdListItem(list, 2)),
              kTwoItems + 9);  // the terminator
    EXPECT_EQ(ItemIdListItem(list, 3), nullptr);
    EXPECT_EQ(ItemIdListSize(nullptr), 0u);
    EXPECT_EQ(ItemIdListCount(nullptr), 0);

    // The whole copy takes all 11 bytes, terminator included; a length of 5 copies the first item
    // and still ends terminated, so its count is 1.
    LPITEMIDLIST whole = CopyItemIdList(list);
    EXPECT_EQ(std::memcmp(whole, kTwoItems, sizeof kTwoItems), 0);
    free(whole);
    LPITEMIDLIST first = CopyItemIdList(list, 5);
    EXPECT_EQ(ItemIdListCount(first), 1);
    EXPECT_EQ(ItemIdListSize(first), 5u);
    free(first);

    void* folder = nullptr;
    LPITEMIDLIST last = nullptr;
    // A null list, a list holding only the terminator, and a null folder out-pointer each give
    // E_POINTER.
    EXPECT_EQ(SplitItemIdList(nullptr, IID_IShellFolder, &folder, &last), E_POINTER);
    const BYTE empty[] = {0, 0};
    EXPECT_EQ(
        SplitItemIdList(reinterpret_cast<LPCITEMIDLIST>(empty), IID_IShellFolder, &folder, &last),
        E_POINTER);
    EXPECT_EQ(SplitItemIdList(list, IID_IShellFolder, nullptr, &last), E_POINTER);
}

// The Computer location is a single item, so its parent is the desktop and the last part equals
// the whole list byte for byte.
TEST(ItemIdListTest, AOneItemListSplitsWithTheDesktopAsParent) {
    CoInitialize(nullptr);
    LPITEMIDLIST computer = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer), S_OK);
    ASSERT_EQ(ItemIdListCount(computer), 1);
    IShellFolder* folder = nullptr;
    LPITEMIDLIST last = nullptr;
    ASSERT_EQ(SplitItemIdList(computer, IID_IShellFolder, reinterpret_cast<void**>(&folder), &last),
              S_OK);
    ASSERT_NE(folder, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(ItemIdListSize(last), ItemIdListSize(computer));
    EXPECT_EQ(std::memcmp(last, computer, ItemIdListSize(computer)), 0);
    // The parent answers for the item as the desktop does.
    STRRET name = {};
    EXPECT_EQ(folder->GetDisplayNameOf(last, SHGDN_NORMAL, &name), S_OK);
    folder->Release();
    // last is released with free as the copies above are, while the shell's own list goes back
    // through CoTaskMemFree.
    free(last);
    CoTaskMemFree(computer);
    CoUninitialize();
}

}  // namespace
