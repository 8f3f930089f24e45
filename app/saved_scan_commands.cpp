/*
 * Runs the File menu's saved-scan actions: each menu entry checks that it may act, asks for a file
 * through the common dialog, then calls the function that takes a path, and any error text it
 * gives goes to a message box. Saving and comparing take the document's tree with TryTakeTree and
 * give up, without waiting, while a running scan holds it. The same CanSaveScan and
 * CanCompareWithSavedScan tests grey the menu entries and guard the commands again. Refusals by
 * the saved-scan reader reach status part 0 and the log through ReportSavedScanRefusal.
 */
#include "app/saved_scan_commands.h"

#include <commdlg.h>

#include <cstdio>
#include <cstring>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "app/main_window.h"
#include "app/open_path.h"
#include "foundation/log_output.h"
#include "foundation/scan_status_texts.h"
#include "foundation/status_output.h"
#include "view/map_commands.h"
#include "view/zoom_view.h"

namespace {

// Pairs of display text and pattern, each ended by a null; the literal's own terminator supplies
// the double null that ends the list.
constexpr char kSavedScanFilter[] = "Saved scans (*.vscan)\0*.vscan\0All files (*.*)\0*.*\0";
// Without a dot: the dialog appends it when the typed name has no extension, and
// SuggestedScanFileName ends its names with it.
constexpr char kSavedScanExtension[] = "vscan";
// Shared by the refusal texts; SavedScanRefusal subtracts its length from the status bar's room.
constexpr char kRefusalStart[] = "Cannot open ";
// A path as long as the scan itself takes one.
constexpr DWORD kFileNameBytes = 1024;
// A suggested name keeps this much of the root's name, so that a folder and
// the date always fit.
constexpr size_t kSuggestedNameChars = 120;
// What a file name may not hold, besides the control characters.
constexpr char kNotInFileNames[] = "\\/:*?\"<>|";

// The common dialog's file; false when the user cancelled it, or the program
// was closed meanwhile.
bool AskForFile(AppState& app, bool forSaving, std::string* file,
                const std::string& suggested = "") {
    // The suggestion is copied in, cut to the buffer, as the dialog's starting name; an empty
    // suggestion leaves the field empty.
    char name[kFileNameBytes] = "";
    std::snprintf(name, sizeof name, "%s", suggested.c_str());
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    // Owned by the main window, so that it cannot be closed under the dialog.
    dialog.hwndOwner = app.mainWindow;
    dialog.lpstrFilter = kSavedScanFilter;
    dialog.lpstrFile = name;
    // In characters, which for the ANSI dialog equals the buffer's bytes.
    dialog.nMaxFile = sizeof name;
    dialog.lpstrDefExt = kSavedScanExtension;
    // OFN_NOCHANGEDIR keeps the process's current directory as it was; saving asks before
    // overwriting, opening insists the file exists.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR |
                   (forSaving ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = forSaving ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
    // Checked after the dialog returns, because the modal dialog keeps handling messages, and a
    // close may have begun meanwhile.
    if (!chosen || app.closing || !app.document) return false;
    file->assign(name);
    return true;
}

// Part 0 gets the file and folder counts with the root's change text, part 1 the root's path.
void ShowTotalsWithChange(const ZoomView& view, const FolderNode& root) {
    const DiskDocument& document = *view.Document();
    StatusText figures;
    FiguresWithChangeStatusText(
        figures, document.Totals().totalFiles, document.Totals().totalFolders,
        view.Growth().ChangeText(view.Growth().GrowthOf(root, root)).c_str());
    SetStatusText(0, "%s", figures);
    SetStatusText(1, "%s", root.path.Text());
}

}  // namespace

// A cancelled dialog leaves error empty and calls nothing further.
void OpenSavedScanFromMenu(AppState& app) {
    std::string file;
    std::string error;
    if (AskForFile(app, false, &file) && !OpenSavedScanFile(app, file.c_str(), &error))
        ShowErrorBox(app, error);
}

void SaveScanFromMenu(AppState& app) {
    if (!CanSaveScan(app)) return;
    std::string suggested;
    {
        // The lock ends with this block, before the modal dialog opens; SaveCurrentScan takes the
        // tree again.
        const TreeLock tree = app.document->TryTakeTree();
        if (!tree || app.document->Root() == nullptr) return;
        SYSTEMTIME today = {};
        GetLocalTime(&today);
        suggested = SuggestedScanFileName(app.document->Root()->path.Text(), today);
    }
    std::string file;
    std::string error;
    if (AskForFile(app, true, &file, suggested) && !SaveCurrentScan(app, file.c_str(), &error))
        ShowErrorBox(app, error);
}

void CompareWithSavedScanFromMenu(AppState& app) {
    // The entry is greyed then, but a posted command still comes.
    if (!CanCompareWithSavedScan(app)) return;
    std::string file;
    std::string error;
    if (AskForFile(app, false, &file) && !CompareWithSavedScan(app, file.c_str(), &error))
        ShowErrorBox(app, error);
}

bool OpenSavedScanFile(AppState& app, const char* file, std::string* error) {
    return OpenSavedScan(app, file, error);
}

// Example: "D:\Photos\" loses its trailing separator, keeps "Photos" and becomes "Photos
// YYYY-MM-DD.vscan"; "C:\" becomes "C drive"; a root made only of separators leaves the name
// empty, so "scan" is used.
std::string SuggestedScanFileName(const char* root, const SYSTEMTIME& date) {
    std::string path(root);
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    const size_t separator = path.find_last_of("\\/");
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    // "C:" alone reads better as what Explorer calls it.
    if (name.size() == 2 && name[1] == ':') name = std::string(1, name[0]) + " drive";
    if (name.size() > kSuggestedNameChars) name.resize(kSuggestedNameChars);
    for (char& c : name) {
        if (static_cast<unsigned char>(c) < 32 || std::strchr(kNotInFileNames, c)) c = '_';
    }
    if (name.empty()) name = "scan";
    // The longest possible text, five-digit fields included, is 24 characters plus the terminator.
    char dated[32];
    std::snprintf(dated, sizeof dated, " %04u-%02u-%02u.%s", date.wYear, date.wMonth, date.wDay,
                  kSavedScanExtension);
    return name + dated;
}

// Differs from CanCompareWithSavedScan only in asking IsComplete where that asks IsWhole.
bool CanSaveScan(AppState& app) {
    return !app.closing && app.document && !app.document->ScansRunning() &&
           app.document->IsComplete();
}

bool CanCompareWithSavedScan(AppState& app) {
    return !app.closing && app.document && !app.document->ScansRunning() && app.document->IsWhole();
}

bool SaveCurrentScan(AppState& app, const char* file, std::string* error) {
    if (!CanSaveScan(app)) return false;
    DiskDocument& document = *app.document;
    const TreeLock tree = document.TryTakeTree();
    if (!tree || document.Root() == nullptr) return false;
    std::string reason;
    if (!SaveScan(*document.Root(), document.Totals().files, file, &reason)) {
        SetError(error, "Cannot save " + std::string(file) + ": " + reason);
        return false;
    }
    SetStatusText(0, "Saved %s", file);
    return true;
}

// The saved file is read before the tree is taken, so the tree is held only for the comparison
// itself.
bool CompareWithSavedScan(AppState& app, const char* file, std::string* error) {
    ZoomView* view = ViewOf(app.document.get());
    if (app.closing || !view) return false;
    DiskDocument& document = *app.document;
    // A running scan holds the tree until it ends, and this thread never waits for it.
    if (document.ScansRunning()) {
        SetError(error, kRefusalStart + std::string(file));
        return false;
    }
    FolderNode saved;
    ScanTotals totals;
    LoadFailure failure;
    std::string time;
    if (!LoadScan(file, &saved, &totals, &failure, &time)) {
        const std::string text = ReportSavedScanRefusal(file, failure);
        if (error) *error = text;
        return false;
    }
    const TreeLock tree = document.TryTakeTree();
    // Failing here leaves error empty, so ShowErrorBox shows nothing.
    if (!tree || document.Root() == nullptr) return false;
    view->Growth().Compare(saved, *document.Root(), time);
    view->RepaintAll();
    ShowTotalsWithChange(*view, *document.Root());
    RefreshHover(*view);
    return true;
}

void UpdateSavedScanEntries(AppState& app, HMENU menu) {
    // MF_BYCOMMAND finds the entries by id in this menu and its submenus; a menu without them is
    // left as it was.
    EnableMenuItem(menu, IDM_SAVE_SCAN, MF_BYCOMMAND | (CanSaveScan(app) ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, IDM_COMPARE_SAVED_SCAN,
                   MF_BYCOMMAND | (CanCompareWithSavedScan(app) ? MF_ENABLED : MF_GRAYED));
}

// The status bar gets the text cut to fit; the log gets LoadFailureText without a limit, the full
// path.
std::string ReportSavedScanRefusal(const char* file, const LoadFailure& failure) {
    std::string text = SavedScanRefusal(file, failure);
    SetStatusText(0, "%s", text.c_str());
    LogLine("Saved scan refused: %s", LoadFailureText(file, failure).c_str());
    return text;
}

void SetError(std::string* error, const std::string& text) {
    SetStatusText(0, "%s", text.c_str());
    if (error) *error = text;
}

void ShowErrorBox(AppState& app, const std::string& text) {
    // Nothing to show when the action failed without a word (closing, no tree).
    if (text.empty() || app.closing) return;
    MessageBoxA(app.mainWindow, text.c_str(), kMainWindowTitle, MB_OK | MB_ICONWARNING);
}

std::string SavedScanRefusal(const char* file, const LoadFailure& failure) {
    // sizeof kRefusalStart is 13, the prefix's 12 characters and its terminator, so the limit is
    // kStatusTextBytes less 13.
    const size_t limit = kStatusTextBytes - 1 - (sizeof kRefusalStart - 1);
    return kRefusalStart + LoadFailureText(file, failure, limit);
}
