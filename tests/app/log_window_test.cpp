// The run's log in the window: what scans and refused saved scans write to
// it, the log window, "Clear log window", "Write to file", and the Settings
// dialog whose thread count the next scan's log line shows.

#include <windows.h>
// Built on the types of <windows.h>, so after it.
#include <commdlg.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "app/app_log.h"
#include "app/app_state.h"
#include "app/command_ids.h"
#include "app/log_window.h"
#include "app/open_path.h"
#include "app/resource_ids.h"
#include "app/settings_dialog.h"
#include "tests/app/app_test_support.h"
#include "tests/support/fixture_tree.h"

namespace {

// The running program's state, which the fixture starts and shuts down.
AppState& app = RunningProgram::app;

class LogWindowTest : public RunningProgram {
protected:
    void TearDown() override {
        CloseLogWindow();
        logSaveDialog = GetSaveFileNameA;
    }

    // The log's lines without their time stamps ("hh:mm:ss  ").
    static std::vector<std::string> Lines() {
        app.log->TakeQueuedLines();
        std::vector<std::string> lines;
        const RunLog& log = app.log->Lines();
        for (size_t i = 0; i < log.LineCount(); ++i) {
            const std::string line = log.LineAt(i);
            lines.push_back(line.size() >= 10 ? line.substr(10) : line);
        }
        return lines;
    }

    static bool ScanEnded() { return !app.document->ScansRunning(); }

    static void ScanAndWait(const std::string& path) {
        app.document->StartScan(path.c_str());
        ASSERT_TRUE(PumpUntil(ScanEnded, 20000));
        PumpFor(50);
    }

    static bool ClearEnabled() {
        const UINT state = GetMenuState(GetMenu(app.mainWindow), IDM_CLEAR_LOG, MF_BYCOMMAND);
        return (state & (MF_GRAYED | MF_DISABLED)) == 0;
    }

    static std::string Status() { return StatusPart(app.statusBar, 0); }

    FixtureTree fixture;
};

TEST_F(LogWindowTest, ScansAreLoggedFromTheirStartToHowTheyEnded) {
    fixture.AddFolder("sub");
    fixture.AddFile("sub/a.bin", 3000);
    fixture.AddFile("b.bin", 1000);
    ScanAndWait(fixture.Root());
    std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 2u);
    const int threads = app.document->ScanThreads();
    EXPECT_EQ(lines[lines.size() - 2],
              "Scan of " + fixture.Root() + " started on " + std::to_string(threads) + " threads");
    EXPECT_TRUE(
        std::regex_match(lines.back(), std::regex("Scan of .* completed after [0-9]+\\.[0-9] s: "
                                                  "2 files, 1 folder, 3\\.91 kb")))
        << lines.back();

    // The same root again is a refresh, on the scan thread alone.
    ScanAndWait(fixture.Root());
    lines = Lines();
    EXPECT_EQ(lines[lines.size() - 2],
              "Scan of " + fixture.Root() + " started (again, on 1 thread)");

    // A tree large enough to be still scanning when the cancel comes.
    app.document->StartScan("Z:\\usr");
    ASSERT_TRUE(PumpUntil(
        [] { return SendMessageA(app.toolbar, TB_ISBUTTONENABLED, IDM_CANCEL_SCAN, 0) != 0; },
        5000));
    SendMessageA(app.mainWindow, WM_COMMAND, IDM_CANCEL_SCAN, 0);
    ASSERT_TRUE(PumpUntil(ScanEnded, 5000));
    PumpFor(50);
    lines = Lines();
    EXPECT_TRUE(std::regex_match(lines.back(),
                                 std::regex("Scan of Z:\\\\usr cancelled after [0-9]+\\.[0-9] s: "
                                            "[0-9,]+ files?, [0-9,]+ folders?, .*")))
        << lines.back();

    // The window lists every line, the newest in view.
    SendMessageA(app.mainWindow, WM_COMMAND, IDM_SHOW_LOG, 0);
    ASSERT_NE(LogWindow(), nullptr);
    EXPECT_TRUE(IsWindowVisible(LogWindow()));
    EXPECT_EQ(GetWindow(LogWindow(), GW_OWNER), app.mainWindow);
    const LRESULT count = SendMessageA(LogWindowList(), LB_GETCOUNT, 0, 0);
    EXPECT_EQ(static_cast<size_t>(count), app.log->Lines().LineCount());
    // New lines reach the open window on the main window's next wake-up.
    LogLine("one more");
    PumpFor(50);
    EXPECT_EQ(SendMessageA(LogWindowList(), LB_GETCOUNT, 0, 0), count + 1);
}

// Given by the test's wrapper, which runs the program without the right to
// read everything: a folder whose owner may not read it, and three links.
TEST_F(LogWindowTest, AFolderThatCannotBeListedIsLoggedWithWhy) {
    const char* locked = std::getenv("VELLUMAP_LOCKED_FIXTURE");
    if (locked == nullptr) GTEST_SKIP() << "needs a scan without the right to read everything";
    ScanAndWait(locked);
    const std::string root(locked);
    std::vector<std::string> lines = Lines();
    const auto logged = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(logged("Cannot list " + root + "\\locked: access denied"));
    // A link not entered is no failure: the scan's summary counts it, and its
    // line is listed only once the log window's switch asks for it.
    EXPECT_TRUE(
        std::regex_match(lines.back(), std::regex("Scan of .* completed after [0-9]+\\.[0-9] "
                                                  "s: .*, 3 links not entered")))
        << lines.back();
    std::vector<std::string> links;
    for (const char* name : {"link", "link2", "link3"}) {
        links.push_back("Cannot list " + root + "\\" + name + ": a link, not entered");
        EXPECT_FALSE(logged(links.back())) << links.back();
    }

    SendMessageA(app.mainWindow, WM_COMMAND, IDM_SHOW_LOG, 0);
    HWND showLinks = LogWindowSkippedLinksSwitch();
    ASSERT_NE(showLinks, nullptr);
    char text[64] = "";
    GetWindowTextA(showLinks, text, sizeof text);
    EXPECT_STREQ(text, "Show skipped links");
    EXPECT_EQ(SendMessageA(showLinks, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    const LRESULT shown = SendMessageA(LogWindowList(), LB_GETCOUNT, 0, 0);

    SendMessageA(showLinks, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(showLinks, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(LogWindowList(), LB_GETCOUNT, 0, 0), shown + 3);
    lines = Lines();
    for (const std::string& link : links) EXPECT_TRUE(logged(link)) << link;

    SendMessageA(showLinks, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(LogWindowList(), LB_GETCOUNT, 0, 0), shown);
}

TEST_F(LogWindowTest, ClearIsEnabledWhileTheLogHoldsLines) {
    SendMessageA(app.mainWindow, WM_COMMAND, IDM_SHOW_LOG, 0);
    LogLine("a line");
    PumpFor(50);
    EXPECT_TRUE(ClearEnabled());
    EXPECT_GT(SendMessageA(LogWindowList(), LB_GETCOUNT, 0, 0), 0);

    SendMessageA(app.mainWindow, WM_COMMAND, IDM_CLEAR_LOG, 0);
    EXPECT_FALSE(ClearEnabled());
    EXPECT_EQ(app.log->Lines().LineCount(), 0u);
    EXPECT_EQ(SendMessageA(LogWindowList(), LB_GETCOUNT, 0, 0), 0);

    LogLine("after clearing");
    PumpFor(50);
    EXPECT_TRUE(ClearEnabled());
    EXPECT_EQ(Lines(), std::vector<std::string>{"after clearing"});
}

// The list's last line in view, as GetTopIndex and the rows that fit tell.
bool LastLineInView() {
    HWND list = LogWindowList();
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    const LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
    const LRESULT rowHeight = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    RECT client = {};
    GetClientRect(list, &client);
    return rowHeight > 0 && top + client.bottom / rowHeight >= count;
}

TEST_F(LogWindowTest, TheWindowFollowsNewLinesUnlessScrolledBack) {
    SendMessageA(app.mainWindow, WM_COMMAND, IDM_CLEAR_LOG, 0);
    for (int i = 0; i < 200; ++i) LogLine("line %d", i);
    SendMessageA(app.mainWindow, WM_COMMAND, IDM_SHOW_LOG, 0);
    EXPECT_EQ(SendMessageA(LogWindowList(), LB_GETCOUNT, 0, 0), 200);
    EXPECT_TRUE(LastLineInView());

    SendMessageA(LogWindowList(), LB_SETTOPINDEX, 0, 0);
    LogLine("while reading the start");
    PumpFor(50);
    EXPECT_EQ(SendMessageA(LogWindowList(), LB_GETCOUNT, 0, 0), 201);
    EXPECT_EQ(SendMessageA(LogWindowList(), LB_GETTOPINDEX, 0, 0), 0);

    SendMessageA(LogWindowList(), LB_SETTOPINDEX, 200, 0);
    LogLine("while reading the end");
    PumpFor(50);
    EXPECT_TRUE(LastLineInView());
}

std::string savedAs;

// The Save dialog as a user answers it: with the file the test chose.
BOOL WINAPI AnswerSaveDialog(LPOPENFILENAMEA dialog) {
    std::snprintf(dialog->lpstrFile, dialog->nMaxFile, "%s", savedAs.c_str());
    return TRUE;
}

BOOL WINAPI CancelSaveDialog(LPOPENFILENAMEA) { return FALSE; }

std::string ReadWhole(const std::string& path) {
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

// Only the final file is left in the folder: the temporary one was renamed.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = entry.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return names;
}

TEST_F(LogWindowTest, WriteToFileSavesTheLogAsUtf8Text) {
    // "café" in the program's code page, whichever it is.
    char cafe[16] = {};
    BOOL lossy = FALSE;
    const int written = WideCharToMultiByte(CP_ACP, 0, L"caf\u00e9", -1, cafe, sizeof cafe, nullptr,
                                            GetACP() == CP_UTF8 ? nullptr : &lossy);
    if (written <= 0 || lossy) GTEST_SKIP() << "the code page has no \u00e9";
    fixture.AddFolder("out");
    savedAs = fixture.Path("out\\run.log");
    {
        FILE* old = std::fopen(savedAs.c_str(), "wb");
        ASSERT_NE(old, nullptr);
        std::fputs("an older file, replaced whole", old);
        std::fclose(old);
    }
    SendMessageA(app.mainWindow, WM_COMMAND, IDM_CLEAR_LOG, 0);
    LogLine("Cannot list C:\\%s: access denied", cafe);
    LogLine("second");
    logSaveDialog = AnswerSaveDialog;
    SendMessageA(app.mainWindow, WM_COMMAND, IDM_WRITE_LOG, 0);

    const std::string text = ReadWhole(savedAs);
    EXPECT_TRUE(std::regex_match(text, std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}  Cannot list "
                                                  "C:\\\\caf\xC3\xA9: access denied\r\n"
                                                  "[0-9]{2}:[0-9]{2}:[0-9]{2}  second\r\n")))
        << text;
    EXPECT_EQ(FolderNames(fixture.Path("out")), std::vector<std::string>{"run.log"});
    EXPECT_EQ(Status(), "Log written to " + savedAs);

    // A cancelled dialog writes nothing; a folder that is not there is told.
    logSaveDialog = CancelSaveDialog;
    SendMessageA(app.mainWindow, WM_COMMAND, IDM_WRITE_LOG, 0);
    EXPECT_EQ(Status(), "Log written to " + savedAs);
    logSaveDialog = AnswerSaveDialog;
    savedAs = fixture.Path("missing\\run.log");
    SendMessageA(app.mainWindow, WM_COMMAND, IDM_WRITE_LOG, 0);
    EXPECT_EQ(Status().rfind("Cannot write the log to " + savedAs + ": ", 0), 0u) << Status();
}

// Drives the Settings dialog: types the count, sets the box, presses OK, and
// reports whether the dialog was still open after OK.
struct SettingsAnswer {
    const char* threads;
    bool liveMap;
    bool stayedOpen = false;
    std::string shownThreads;
};

void AnswerSettings(SettingsAnswer* answer) {
    int step = 0;
    RunDriven([] { SendMessageA(app.mainWindow, WM_COMMAND, IDM_SETTINGS, 0); },
              [&] {
                  HWND dialog = FindDialog("Settings");
                  if (step == 0 && dialog) {
                      char shown[16] = {};
                      GetDlgItemTextA(dialog, IDC_SCAN_THREADS, shown, sizeof shown);
                      answer->shownThreads = shown;
                      SetDlgItemTextA(dialog, IDC_SCAN_THREADS, answer->threads);
                      CheckDlgButton(dialog, IDC_LIVE_MAP,
                                     answer->liveMap ? BST_CHECKED : BST_UNCHECKED);
                      SendMessageA(dialog, WM_COMMAND, IDOK, 0);
                      step = 1;
                      return false;
                  }
                  if (step == 1) {
                      answer->stayedOpen = dialog != nullptr;
                      if (dialog) SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                      return true;
                  }
                  return false;
              });
}

TEST_F(LogWindowTest, SettingsSetTheThreadsOfTheNextScanForThisRunOnly) {
    const int chosen = app.settings.scanThreads;
    ASSERT_EQ(chosen, app.document->ScanThreads());
    fixture.AddFolder("a");

    // Outside 1 to 64 nothing is taken and the dialog stays for a correction.
    for (const char* refused : {"0", "65", ""}) {
        SCOPED_TRACE(refused);
        SettingsAnswer answer{refused, false};
        AnswerSettings(&answer);
        EXPECT_EQ(answer.shownThreads, std::to_string(chosen));
        EXPECT_TRUE(answer.stayedOpen);
        EXPECT_EQ(app.document->ScanThreads(), chosen);
        EXPECT_TRUE(app.document->Settings().liveMap);
    }

    SettingsAnswer answer{"3", false};
    AnswerSettings(&answer);
    EXPECT_FALSE(answer.stayedOpen);
    EXPECT_EQ(app.document->ScanThreads(), 3);
    EXPECT_FALSE(app.document->Settings().liveMap);
    ScanAndWait(fixture.Path("a"));
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Scan of " + fixture.Path("a") + " started on 3 threads");

    SettingsAnswer back{"1", true};
    AnswerSettings(&back);
    EXPECT_EQ(back.shownThreads, "3");
    EXPECT_EQ(app.document->ScanThreads(), 1);
    EXPECT_TRUE(app.document->Settings().liveMap);
    app.settings.scanThreads = chosen;
    ApplyRunSettings(app);
}

TEST_F(LogWindowTest, ARefusedSavedScanNamesItsFileAndLine) {
    const std::string file = fixture.Path("broken.vscan");
    FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs(
        "{\"format\":\"vellumap-scan\",\"version\":1,\"path\":\"C:\\\\saved\","
        "\"time\":\"2026-06-11T08:00:00Z\",\"bytes\":4000,\"files\":3,\"folders\":1}\n"
        "{\"depth\":0,\"name\":\"\",\"subfolders\":1,\"files\":1,\"bytes\":1000}\n"
        "not json at all\n",
        out);
    std::fclose(out);
    const FolderNode* before = app.document->Root();
    OpenPath(app, file.c_str());
    PumpFor(20);
    EXPECT_EQ(Status().rfind("Cannot open " + file + ":3: ", 0), 0u) << Status();
    EXPECT_GT(Status().size(), ("Cannot open " + file + ":3: ").size());
    EXPECT_EQ(app.document->Root(), before);
    const std::vector<std::string> lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("Saved scan refused: " + file + ":3: ", 0), 0u) << lines.back();

    // A deeper path is named whole, its line and reason after it.
    fixture.AddFolder(std::string(150, 'd'));
    const std::string deep = fixture.Path(std::string(150, 'd') + "\\broken.vscan");
    ASSERT_TRUE(CopyFileA(file.c_str(), deep.c_str(), FALSE));
    OpenPath(app, deep.c_str());
    PumpFor(20);
    EXPECT_EQ(Status().rfind("Cannot open " + deep + ":3: ", 0), 0u) << Status();
}

}  // namespace
