#include "app/window_title.h"

#include <windows.h>
// Built on the types of <windows.h>, so after it.
#include <shellapi.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/app_state.h"
#include "app/main_window.h"

namespace {

constexpr char kTitleSuffix[] = " - ";
constexpr char kCutMark[] = "...";
constexpr char kScanningPrefix[] = "Scanning ";
constexpr size_t kTitleBytes = 1100;  // a path of 1,023 characters and the rest

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The record is kept up to date also while the shell holds no icon, for when
// it is added again.
void SetTrayTip(AppState& app, const char* path, const char* lead = "") {
    NOTIFYICONDATAA& icon = app.trayIcon;
    if (icon.cbSize == 0) return;
    FormatWindowTitle(path, icon.szTip, sizeof icon.szTip, lead);
    if (!app.trayIconShown) return;
    NOTIFYICONDATAA tip = icon;
    tip.uFlags = NIF_TIP;
    app.shellNotifyIcon(NIM_MODIFY, &tip);
}

}  // namespace

void FormatWindowTitle(const char* scannedPath, char* text, size_t size, const char* lead) {
    if (size == 0) return;
    if (scannedPath == nullptr || scannedPath[0] == '\0') {
        std::snprintf(text, size, "%s", kMainWindowTitle);
        return;
    }
    const size_t length = std::strlen(scannedPath);
    const size_t fixed =
        std::strlen(lead) + std::strlen(kTitleSuffix) + std::strlen(kMainWindowTitle);
    if (length + fixed < size) {
        std::snprintf(text, size, "%s%s%s%s", lead, scannedPath, kTitleSuffix, kMainWindowTitle);
        return;
    }
    const size_t markLength = std::strlen(kCutMark);
    if (size <= fixed + markLength + 1) {
        std::snprintf(text, size, "%s", kMainWindowTitle);
        return;
    }
    const char* tail = scannedPath + length - (size - 1 - fixed - markLength);
    // A character is kept whole or not at all.
    while (*tail != '\0' && IsContinuationByte(*tail)) ++tail;
    std::snprintf(text, size, "%s%s%s%s%s", lead, kCutMark, tail, kTitleSuffix, kMainWindowTitle);
}

namespace {

// "PATH (saved scan of TIME)": what the title and the tip name.
std::string SavedScanName(const char* savedPath, const std::string& time) {
    // The file's own text, so bounded.
    constexpr size_t kLongestTime = 64;
    std::string shown = time.substr(0, kLongestTime);
    if (shown.size() == 20 && shown[10] == 'T' && shown[19] == 'Z') {
        shown = shown.substr(0, 10) + " " + shown.substr(11, 8) + " UTC";
    }
    return std::string(savedPath) + " (saved scan of " + shown + ")";
}

}  // namespace

void FormatSavedScanTitle(const char* savedPath, const std::string& time, char* text, size_t size) {
    FormatWindowTitle(SavedScanName(savedPath, time).c_str(), text, size);
}

void ShowSavedScanTitle(AppState& app, const char* savedPath, const std::string& time) {
    const std::string name = SavedScanName(savedPath, time);
    char title[kTitleBytes];
    FormatWindowTitle(name.c_str(), title, sizeof title);
    if (app.mainWindow) SetWindowTextA(app.mainWindow, title);
    // The tip keeps the end, where the saved time is.
    SetTrayTip(app, name.c_str());
}

void ShowScannedPath(AppState& app) {
    if (!app.document) return;
    DiskDocument& document = *app.document;
    std::string name;
    const char* lead = "";
    if (document.ScansRunning()) {
        // The request names the root a waiting scan will take, too.
        name = document.RequestedPath().Text();
        lead = kScanningPrefix;
    } else {
        const TreeLock tree = document.TryTakeTree();
        if (!tree) return;
        // After a scan the root is its own, whole or, cancelled, in part.
        if (const FolderNode* root = document.Root()) name = root->path.Text();
    }
    char title[kTitleBytes];
    FormatWindowTitle(name.c_str(), title, sizeof title, lead);
    if (app.mainWindow) SetWindowTextA(app.mainWindow, title);
    SetTrayTip(app, name.c_str(), lead);
}
