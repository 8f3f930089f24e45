/*
 * Shows one "Largest files" window at a time, whose state lives in the file-level struct below and
 * is reset to its defaults on WM_DESTROY. ShowLargestFilesWindow creates it and passes the
 * AppState through CreateWindowExA; OnCreate then builds a tab control, two report lists and a
 * hidden filter line, and starts a timer that greys the lists when a scan starts.
 * RefreshLargestFilesWindow is also the files-changed listener. It calls TakeFigures, which copies
 * the last completed scan's largest files and type totals. ShowRows then filters and sorts those
 * files into the rows that every Files row index refers to. Picking a type filters the Files tab,
 * where a row can be revealed in the map, opened in the shell's menu or deleted.
 */
#include "app/largest_files_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/largest_files_lists.h"
#include "files/file_types.h"
#include "foundation/number_format.h"
#include "platform/wide_names_win32.h"
#include "view/file_commands.h"
#include "view/file_list_rows.h"
#include "view/view_window_win32.h"
#include "view/zoom_view.h"

namespace {

constexpr char kClassName[] = "VellumapLargestFiles";
// Tab indices follow the order in which OnCreate inserts "Files" and "Types".
constexpr int kFilesTab = 0;
constexpr int kTypesTab = 1;
constexpr int kTabId = 100;
constexpr int kFilesListId = 101;
constexpr int kTypesListId = 102;
constexpr int kFilterNoteId = 103;
// WM_COMMAND id of the Show all files button, the only command that OnCommand acts on.
constexpr int kShowAllId = 104;
// The line above a filtered Files tab, at 96 DPI.
constexpr int kFilterLineHeight = 26;
// The Show all button's width at 96 DPI; Layout clips it to the tab area's width.
constexpr int kShowAllWidth = 100;
// How often an open window looks whether a scan has started, to grey itself.
constexpr UINT_PTR kScanWatchTimer = 1;
// Milliseconds between timer ticks.
constexpr UINT kScanWatchInterval = 250;
// Window size at 96 DPI, scaled by the AppState's pixels; PlaceBesideMainWindow also uses it to
// test for room.
constexpr int kWindowWidth = 720;
constexpr int kWindowHeight = 420;

// The window's state; it belongs to the user-interface thread.
struct LargestFilesState {
    // The program's, handed over with the window's creation.
    AppState* app = nullptr;
    HWND window = nullptr;
    HWND tabs = nullptr;
    HWND filesList = nullptr;
    HWND typesList = nullptr;
    HWND filterNote = nullptr;        // says which type the Files tab shows
    HWND showAll = nullptr;           // and ends that
    std::vector<LargeFile> allFiles;  // of the last completed scan
    std::vector<LargeFile> rows;      // what the Files tab shows, in its order
    // Type totals, with the remainder row, if any, last; FillTypesList and DrawShareBar read it.
    TypeRows types;
    // Also used as a column index: ShowSortArrow receives it cast to int, and OnColumnClick casts
    // the clicked column back, so the FileColumn values must follow the Files list's column order.
    FileColumn sortColumn = FileColumn::Size;
    bool ascending = false;
    // The extension without its dot; empty means files with no extension, which is why a separate
    // flag says whether a filter is on.
    std::string typeFilter;
    bool filtered = false;
    // Set while a scan runs or the tree could not be taken; DrawShareBar also receives it.
    bool greyed = false;
};
// A null window means no window is open, because OnDestroy puts back these defaults.
LargestFilesState state;

// Rebuilds the rows from allFiles each time, so filters and sorts never compound, and list row i
// is always rows[i].
void ShowRows() {
    state.rows = state.filtered ? FilesOfType(state.allFiles, state.typeFilter) : state.allFiles;
    SortFileRows(&state.rows, state.sortColumn, state.ascending);
    FillFilesList(state.filesList, state.rows);
    ShowSortArrow(state.filesList, static_cast<int>(state.sortColumn), state.ascending);
}

// For typeFilter "pdf" this gives "Showing only .pdf files. Press Backspace…".
std::string FilterNote() {
    const std::string which =
        state.typeFilter.empty() ? "files without an extension" : "." + state.typeFilter + " files";
    return "Showing only " + which + ". Press Backspace or click Show all files to see every file.";
}

// The tab control stays enabled, so the tabs can still be switched while the lists are grey.
void SetGreyed(bool greyed) {
    state.greyed = greyed;
    EnableWindow(state.filesList, !greyed);
    EnableWindow(state.typesList, !greyed);
    EnableWindow(state.showAll, !greyed);
}

// Takes the figures of the last completed scan; leaves the lists as they
// were, greyed, while a scan runs or holds them.
void TakeFigures() {
    // Needs state.app, so it may only run between WM_CREATE and WM_DESTROY.
    const AppState& app = *state.app;
    if (!app.document) return;
    if (app.document->ScansRunning()) {
        SetGreyed(true);
        return;
    }
    // The lock object lives until the function returns, so the figures are read under it.
    const TreeLock tree = app.document->TryTakeTree();
    // With no tree now, the earlier figures stay, greyed, instead of waiting.
    if (!tree) {
        SetGreyed(true);
        return;
    }
    // Cleared before the completeness test, so an incomplete document or one without a root leaves
    // empty lists rather than the previous scan's.
    state.allFiles.clear();
    state.types.totals.clear();
    state.types.remainder = false;
    state.types.scanBytes = 0.0;
    if (app.document->IsComplete() && app.document->Root() != nullptr) {
        state.allFiles = app.document->Totals().files.largest.Sorted();
        TypeSummary summary = app.document->Totals().files.types.Summary();
        state.types.totals = std::move(summary.kept);
        // The remainder row exists only when some types were folded into it; ListTypeRow refuses
        // to filter by it.
        state.types.remainder = summary.otherTypes > 0;
        if (state.types.remainder) state.types.totals.push_back(summary.other);
        // The root's size is what every share is a fraction of.
        state.types.scanBytes = app.document->Root()->Size();
    }
    // Ungreys even when the lists came out empty.
    SetGreyed(false);
}

// A filtered Files tab gives its top line to the note that says so, whichever
// way the tabs were switched since.
void Layout() {
    // Nothing to lay out before WM_CREATE or after WM_DESTROY.
    if (!state.app) return;
    RECT client;
    GetClientRect(state.window, &client);
    MoveWindow(state.tabs, 0, 0, client.right, client.bottom, TRUE);
    RECT inner = client;
    // With FALSE, the rectangle shrinks to the display area below the tab strip.
    TabCtrl_AdjustRect(state.tabs, FALSE, &inner);
    const int width = inner.right - inner.left;
    // The Types list never has a note, so it takes the whole area.
    MoveWindow(state.typesList, inner.left, inner.top, width, inner.bottom - inner.top, TRUE);
    const bool noted = state.filtered && TabCtrl_GetCurSel(state.tabs) == kFilesTab;
    const PixelScale& pixels = state.app->pixels;
    const int line = noted ? pixels(kFilterLineHeight) : 0;
    // At 96 DPI with a 700-pixel area, the button is 100 wide, the note 700 - 100 - 4 = 596, the
    // button 26 - 4 = 22 high, and the Files list starts 26 lower.
    const int buttonWidth = std::min(pixels(kShowAllWidth), width);
    const int margin = pixels(2);
    MoveWindow(state.filterNote, inner.left + margin, inner.top, width - buttonWidth - 2 * margin,
               line, TRUE);
    MoveWindow(state.showAll, inner.right - buttonWidth, inner.top + margin, buttonWidth,
               std::max(line - 2 * margin, 0), TRUE);
    MoveWindow(state.filesList, inner.left, inner.top + line, width,
               std::max<int>(inner.bottom - inner.top - line, 0), TRUE);
    // The note's text is cleared whenever it is hidden, and rebuilt from the current filter
    // whenever it is shown.
    SetWindowTextA(state.filterNote, noted ? FilterNote().c_str() : "");
    ShowWindow(state.filterNote, noted ? SW_SHOW : SW_HIDE);
    ShowWindow(state.showAll, noted ? SW_SHOW : SW_HIDE);
}

// Layout runs first because whether the note shows depends on the tab just selected; focus then
// goes to the shown list so that its keys reach OnListKey.
void SelectTab(int tab) {
    TabCtrl_SetCurSel(state.tabs, tab);
    Layout();
    ShowWindow(state.filesList, tab == kFilesTab ? SW_SHOW : SW_HIDE);
    ShowWindow(state.typesList, tab == kTypesTab ? SW_SHOW : SW_HIDE);
    SetFocus(tab == kFilesTab ? state.filesList : state.typesList);
}

// Searching from -1 starts at the first row; the result is -1 when no row is both focused and
// selected, which FileAtRow and ListTypeRow reject.
int FocusedRow(HWND list) {
    return static_cast<int>(
        SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED | LVNI_SELECTED));
}

// The map the rows reveal and refresh; none before the window has its state.
ZoomView* MapView() { return state.app ? ViewOf(state.app->document.get()) : nullptr; }

// The pointer stays valid only until ShowRows rebuilds rows.
const LargeFile* FileAtRow(int row) {
    if (row < 0 || static_cast<size_t>(row) >= state.rows.size()) return nullptr;
    return &state.rows[static_cast<size_t>(row)];
}

void RevealRow(int row) {
    const LargeFile* file = FileAtRow(row);
    ZoomView* view = MapView();
    if (file == nullptr || view == nullptr) return;
    RevealFile(*view, file->path);
}

// Reached by Enter or a double click on the Types list.
void ListTypeRow(int row) {
    if (row < 0 || static_cast<size_t>(row) >= state.types.totals.size()) return;
    const TypeTotal& type = state.types.totals[static_cast<size_t>(row)];
    // The remainder row sums many types, so it cannot stand for one type to filter by.
    if (state.types.remainder && static_cast<size_t>(row) + 1 == state.types.totals.size()) return;
    state.filtered = true;
    state.typeFilter = type.extension;
    ShowRows();
    SelectTab(kFilesTab);
}

// Reached from Backspace in the Files list and from the Show all button; it does nothing unless a
// filter is on.
void ShowAllFiles() {
    if (!state.filtered) return;
    state.filtered = false;
    state.typeFilter.clear();
    ShowRows();
    SelectTab(kFilesTab);
}

// The shell's menu for the row's file, at the point or below the row.
void ShowRowMenu(int row, POINT screenPoint, bool fromKeyboard) {
    const LargeFile* file = FileAtRow(row);
    if (file == nullptr) return;
    // From the keyboard there is no mouse point, so the menu opens at the row label's bottom left
    // corner; LVIR_LABEL goes in bounds.left because LVM_GETITEMRECT reads the kind of rectangle
    // from there.
    if (fromKeyboard) {
        RECT bounds = {};
        bounds.left = LVIR_LABEL;
        SendMessageA(state.filesList, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&bounds));
        screenPoint = {bounds.left, bounds.bottom};
        ClientToScreen(state.filesList, &screenPoint);
    }
    const TextString path(file->path.Text());
    ShowFileShellMenu(state.window, MapView(), path, screenPoint);
}

// Delete: the shell's own delete, to the Recycle Bin, with its confirmation.
void DeleteRow(int row) {
    const LargeFile* file = FileAtRow(row);
    ZoomView* view = MapView();
    if (file == nullptr || view == nullptr) return;
    const TextString path(file->path.Text());
    // The folder's listing is taken before the delete, so that ApplyShellChange has it after the
    // operation.
    const std::vector<ListedFile> before = ListFilesBeside(path);
    std::wstring from = WideShellPath(path.Text());
    // An empty path stops here before anything is deleted.
    if (from.empty()) return;
    from.push_back(L'\0');  // the list of names ends with an empty one
    SHFILEOPSTRUCTW operation = {};
    operation.hwnd = state.window;
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    // Allowing undo sends the file to the Recycle Bin; without FOF_NOCONFIRMATION the shell asks
    // first.
    operation.fFlags = FOF_ALLOWUNDO;
    SHFileOperationW(&operation);
    ApplyShellChange(*view, path, before);
}

void OnColumnClick(int column) {
    // The list's column index is taken as a FileColumn, as the rule at the struct's sortColumn
    // field requires.
    const FileColumn clicked = static_cast<FileColumn>(column);
    // A second click turns the order round; a new column starts largest,
    // newest or A first as fits it.
    if (clicked == state.sortColumn) {
        state.ascending = !state.ascending;
    } else {
        state.sortColumn = clicked;
        // Name and Folder start ascending; every other column starts descending.
        state.ascending = clicked == FileColumn::Name || clicked == FileColumn::Folder;
    }
    ShowRows();
}

// The item stage must be requested at prepaint and the subitem stage at item prepaint, or the
// share cell's stage never arrives. Only that cell is drawn here, and CDRF_SKIPDEFAULT keeps the
// list from painting over the bar.
LRESULT OnTypesCustomDraw(NMLVCUSTOMDRAW* draw) {
    switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            return CDRF_NOTIFYSUBITEMDRAW;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
            if (draw->iSubItem != kShareColumn) return CDRF_DODEFAULT;
            DrawShareBar(state.typesList, draw, state.types, state.greyed, state.app->pixels);
            return CDRF_SKIPDEFAULT;
    }
    return CDRF_DODEFAULT;
}

bool OnListKey(HWND list, WORD key) {
    // A negative GetKeyState result means Control is down.
    const bool control = GetKeyState(VK_CONTROL) < 0;
    // Tab and Ctrl+Page Up or Page Down each switch to the other of the two tabs.
    if (key == VK_TAB || (key == VK_NEXT && control) || (key == VK_PRIOR && control)) {
        SelectTab(list == state.filesList ? kTypesTab : kFilesTab);
        return true;
    }
    if (key == VK_RETURN) {
        if (list == state.filesList)
            RevealRow(FocusedRow(list));
        else
            ListTypeRow(FocusedRow(list));
        return true;
    }
    // Delete and Backspace act only in the Files list.
    if (key == VK_DELETE && list == state.filesList) {
        DeleteRow(FocusedRow(list));
        return true;
    }
    if (key == VK_BACK && list == state.filesList) {
        ShowAllFiles();
        return true;
    }
    // The caller ignores this result; LVN_KEYDOWN always returns 0.
    return false;
}

LRESULT OnNotify(NMHDR* header) {
    if (header->hwndFrom == state.tabs && header->code == TCN_SELCHANGE) {
        SelectTab(TabCtrl_GetCurSel(state.tabs));
        return 0;
    }
    const bool files = header->hwndFrom == state.filesList;
    // Notifications from any other control are ignored.
    if (!files && header->hwndFrom != state.typesList) return 0;
    switch (header->code) {
        case LVN_COLUMNCLICK:
            if (files) OnColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
            return 0;
        case NM_DBLCLK: {
            // iItem is -1 for a double click below the rows; the handlers ignore it.
            const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
            if (files)
                RevealRow(row);
            else
                ListTypeRow(row);
            return 0;
        }
        case LVN_KEYDOWN:
            OnListKey(header->hwndFrom, reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey);
            return 0;
        case NM_CUSTOMDRAW:
            // The Files list is drawn entirely by default; only the Types list draws its share
            // bars.
            return files ? CDRF_DODEFAULT
                         : OnTypesCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
    }
    return 0;
}

// Right click, the menu key and Shift+F10 all arrive here.
LRESULT OnContextMenu(HWND source, LPARAM screenPoint) {
    if (source != state.filesList) return 0;
    // A keyboard context menu arrives with lParam -1, and its point is then replaced in
    // ShowRowMenu.
    const bool fromKeyboard = screenPoint == -1;
    // The short casts keep negative coordinates on monitors left of or above the primary one.
    POINT point = {static_cast<short>(LOWORD(screenPoint)),
                   static_cast<short>(HIWORD(screenPoint))};
    int row = FocusedRow(state.filesList);
    if (!fromKeyboard) {
        LVHITTESTINFO hit = {};
        hit.pt = point;
        ScreenToClient(state.filesList, &hit.pt);
        // A right click uses the row under the pointer, not the focused one; off the rows this is
        // -1 and no menu opens.
        row = static_cast<int>(
            SendMessageA(state.filesList, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    }
    ShowRowMenu(row, point, fromKeyboard);
    return 0;
}

// The control id comes from the low word of wParam.
LRESULT OnCommand(int command) {
    if (command == kShowAllId) ShowAllFiles();
    return 0;
}

// The note and its button over the tab control, hidden until a type is chosen.
void CreateFilterLine(HWND window, HINSTANCE instance) {
    // Created without WS_VISIBLE and at zero size; Layout sizes and shows them only on a filtered
    // Files tab.
    state.filterNote =
        CreateWindowExA(0, "STATIC", "", WS_CHILD | SS_LEFT | SS_CENTERIMAGE | SS_ENDELLIPSIS, 0, 0,
                        0, 0, window, reinterpret_cast<HMENU>(kFilterNoteId), instance, nullptr);
    state.showAll =
        CreateWindowExA(0, "BUTTON", "Show all files", WS_CHILD | BS_PUSHBUTTON, 0, 0, 0, 0, window,
                        reinterpret_cast<HMENU>(kShowAllId), instance, nullptr);
    for (HWND control : {state.filterNote, state.showAll}) {
        SendMessageA(control, WM_SETFONT,
                     reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
        // Raised above the tab control, which would otherwise paint over them.
        SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

LRESULT OnCreate(HWND window, const CREATESTRUCTA& create) {
    // The AppState passed as CreateWindowExA's last argument in ShowLargestFilesWindow.
    state.app = static_cast<AppState*>(create.lpCreateParams);
    state.window = window;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    state.tabs =
        CreateWindowExA(0, WC_TABCONTROLA, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                        0, 0, window, reinterpret_cast<HMENU>(kTabId), instance, nullptr);
    SendMessageA(state.tabs, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 0);
    const char* titles[] = {"Files", "Types"};
    for (int i = 0; i < 2; ++i) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(titles[i]);
        SendMessageA(state.tabs, TCM_INSERTITEMA, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&item));
    }
    // No WS_VISIBLE: SelectTab shows one list and hides the other.
    const DWORD style = WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
    state.filesList =
        CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, nullptr, style, 0, 0, 0, 0, window,
                        reinterpret_cast<HMENU>(kFilesListId), instance, nullptr);
    state.typesList =
        CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, nullptr, style, 0, 0, 0, 0, window,
                        reinterpret_cast<HMENU>(kTypesListId), instance, nullptr);
    for (HWND list : {state.filesList, state.typesList}) {
        SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
        // Above the tab control, which would otherwise paint over them.
        SetWindowPos(list, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    AddFileColumns(state.filesList, state.app->pixels);
    AddTypeColumns(state.typesList, state.app->pixels);
    // Shows the starting order, Size descending, before any row exists.
    ShowSortArrow(state.filesList, static_cast<int>(state.sortColumn), state.ascending);
    CreateFilterLine(window, instance);
    Layout();
    SelectTab(kFilesTab);
    // Only this timer greys the window while it is open; ungreying waits for
    // RefreshLargestFilesWindow.
    SetTimer(window, kScanWatchTimer, kScanWatchInterval, nullptr);
    return 0;
}

LRESULT OnTimer() {
    // A scan that starts takes the figures away: the lists go grey until it ends.
    const AppState& app = *state.app;
    // A window already grey is left alone, so each tick costs only the test.
    if (!state.greyed && app.document && app.document->ScansRunning()) SetGreyed(true);
    return 0;
}

LRESULT OnDestroy(HWND window) {
    KillTimer(window, kScanWatchTimer);
    // Unregistered so that a later file change does not refresh a window that is gone.
    SetFilesChangedListener(nullptr);
    // Resetting app to null also turns Layout and MapView into no-ops for any message after this.
    state = LargestFilesState();
    return 0;
}

LRESULT CALLBACK LargestFilesWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            return OnCreate(window, *reinterpret_cast<const CREATESTRUCTA*>(lParam));
        case WM_SIZE:
            Layout();
            return 0;
        case WM_NOTIFY:
            return OnNotify(reinterpret_cast<NMHDR*>(lParam));
        case WM_COMMAND:
            return OnCommand(LOWORD(wParam));
        case WM_CONTEXTMENU:
            return OnContextMenu(reinterpret_cast<HWND>(wParam), lParam);
        case WM_TIMER:
            return OnTimer();
        case WM_SETFOCUS:
            // Focus given to the window passes on to the list of the current tab.
            SelectTab(TabCtrl_GetCurSel(state.tabs));
            return 0;
        case WM_DESTROY:
            return OnDestroy(window);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Below the main window, or else beside it, where the work area has room:
// the map that a reveal changes stays in sight. Else where the system puts it.
POINT PlaceBesideMainWindow(const AppState& app) {
    RECT main = {};
    RECT work = {};
    if (!GetWindowRect(app.mainWindow, &main) ||
        !SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
        return {CW_USEDEFAULT, CW_USEDEFAULT};
    }
    // With the main window's bottom at 500, a 420-pixel window and the work area's bottom at 1040,
    // 920 fits, so the window opens below, aligned to the main window's left edge.
    if (main.bottom + app.pixels(kWindowHeight) <= work.bottom) return {main.left, main.bottom};
    if (main.right + app.pixels(kWindowWidth) <= work.right) return {main.right, main.top};
    return {CW_USEDEFAULT, CW_USEDEFAULT};
}

void RegisterLargestFilesClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = LargestFilesWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour index plus one is how a class background names that colour's brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassExA(&windowClass);
}

}  // namespace

void ShowLargestFilesWindow(AppState& app) {
    // IsWindow also guards against a handle whose window is already gone.
    if (state.window && IsWindow(state.window)) {
        ShowWindow(state.window, SW_SHOWNORMAL);
        SetForegroundWindow(state.window);
        return;
    }
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterLargestFilesClass(instance);
    // Owned by the main window: above it, and gone with it.
    const POINT at = PlaceBesideMainWindow(app);
    // Owned by the main window: above it, and gone with it.
    HWND window = CreateWindowExA(0, kClassName, "Largest files", WS_OVERLAPPEDWINDOW, at.x, at.y,
                                  app.pixels(kWindowWidth), app.pixels(kWindowHeight),
                                  app.mainWindow, nullptr, instance, &app);
    if (window == nullptr) return;
    // Registered only after creation succeeds, then the lists are filled before the window is
    // first shown.
    SetFilesChangedListener(RefreshLargestFilesWindow);
    RefreshLargestFilesWindow();
    ShowWindow(window, SW_SHOWNORMAL);
}

void RefreshLargestFilesWindow() {
    if (!state.window) return;
    TakeFigures();
    // A grey window keeps its previous rows untouched.
    if (state.greyed) return;
    ShowRows();
    FillTypesList(state.typesList, state.types);
}

HWND LargestFilesWindow() { return state.window; }

// OnDestroy, run by DestroyWindow, resets the state.
void CloseLargestFilesWindow() {
    if (state.window && IsWindow(state.window)) DestroyWindow(state.window);
}
