/*
 * Carries log lines from any thread to the user-interface thread. The constructor makes a bounded
 * LogQueue the program's log sink, and its wake-up posts kStatusTextMessage to the main window.
 * TakeQueuedLines then moves the queued entries, stamped with their moments, into the RunLog. Each
 * change to the log ends in ShowChange, which greys or enables the Clear log entry and syncs the
 * log window. WriteTo converts the lines to UTF-8 and writes them through a FileReplacement that
 * is committed only after the text has been written.
 */
#include "app/app_log.h"

#include <cstdio>
#include <vector>

#include "app/app_state.h"
#include "app/command_ids.h"
#include "app/log_window.h"
#include "app/main_window.h"
#include "foundation/number_format.h"
#include "saved/file_replacement.h"

SaveDialogFunction logSaveDialog = GetSaveFileNameA;

namespace {

// The lines hold names in the program's code page; the file is UTF-8.
std::string CodePageToUtf8(const std::string& line) {
    if (line.empty() || GetACP() == CP_UTF8) return line;
    const int length = static_cast<int>(line.size());
    // Each direction takes two calls: the first, with a null buffer, measures the length and the
    // second converts. A failed measure returns the line as it stands.
    const int wide = MultiByteToWideChar(CP_ACP, 0, line.data(), length, nullptr, 0);
    if (wide <= 0) return line;
    std::wstring text(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, line.data(), length, &text[0], wide);
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return line;
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, &out[0], bytes, nullptr, nullptr);
    return out;
}

}  // namespace

AppLog::AppLog(HWND mainWindow)
    : mainWindow(mainWindow), queue(RunLog::kMostLines, [mainWindow] {
          PostMessageA(mainWindow, kStatusTextMessage, 0, 0);
      }) {
    SetLogSink(&queue);
}

// The sink is withdrawn in the destructor's body, before the queue member is destroyed, so no line
// can reach a queue that is already gone.
AppLog::~AppLog() { SetLogSink(nullptr); }

void AppLog::TakeQueuedLines() {
    std::vector<LogQueue::Entry> entries;
    size_t lost = 0;
    queue.Take(&entries, &lost);
    // When nothing arrived and nothing was lost, the menu and the log window are left alone.
    if (entries.empty() && lost == 0) return;
    // A queue can only lose lines once it holds as many as the log keeps, so
    // they are older than what it hands over.
    log.CountDropped(lost);
    for (const LogQueue::Entry& entry : entries)
        log.Add(StampedLine(entry.moment, entry.text), entry.kind);
    ShowChange();
}

void AppLog::Clear() {
    log.Clear();
    ShowChange();
}

void AppLog::ShowSkippedLinks(bool show) {
    log.ShowSkippedLinks(show);
    ShowChange();
}

void AppLog::ShowChange() {
    if (HMENU menu = GetMenu(mainWindow)) {
        // The Clear log entry is greyed exactly while the log holds nothing.
        EnableMenuItem(menu, IDM_CLEAR_LOG, MF_BYCOMMAND | (!log.Empty() ? MF_ENABLED : MF_GRAYED));
    }
    SyncLogWindow(*this);
}

bool AppLog::WriteTo(const char* file, std::string* reason) const {
    FileReplacement replacement(file);
    FILE* stream = replacement.Open(reason);
    if (stream == nullptr) return false;
    // The converter is handed to log.Text. An empty log writes no bytes but is still committed,
    // which leaves an empty file.
    const std::string text = log.Text(CodePageToUtf8);
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
    return replacement.Commit(reason);
}

void WriteLogWithDialog(AppState& app) {
    if (!app.log) return;
    // This is the name the dialog proposes. The same buffer receives the chosen path, which is why
    // its size is also nMaxFile.
    char file[MAX_PATH] = "vellumap-log.txt";
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = app.mainWindow;
    dialog.lpstrFilter = "Text files (*.txt)\0*.txt\0All files\0*.*\0";
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrDefExt = "txt";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    // The modal dialog runs its own message loop, so the program may have begun closing or dropped
    // the log while it was open. Both are checked again after it returns.
    if (!logSaveDialog(&dialog) || app.closing || !app.log) return;
    // Lines still queued belong in the file too.
    app.log->TakeQueuedLines();
    std::string reason;
    if (app.log->WriteTo(file, &reason)) {
        SetStatusText(0, "Log written to %s", file);
    } else {
        SetStatusText(0, "Cannot write the log to %s: %s", file, reason.c_str());
    }
}

void ClearLog(AppState& app) {
    if (app.log) app.log->Clear();
}
