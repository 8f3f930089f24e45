/*
 * Drives the program's own windows from the test thread. The pumps dispatch queued messages, and
 * the searches walk this thread's top-level windows by class and caption. RunDriven sets a thread
 * timer whose callback runs a test's check inside whatever modal loop the started command opens.
 * The callback reaches the run only through the file-level currentRun pointer, which RunDriven
 * sets before starting and clears afterwards, so only one run can be driven at a time. A quit
 * message that a pump dispatches is remembered in quitTaken until TakeQuitMessage reports it and
 * resets it.
 */
#include "tests/app/app_test_support.h"

#include <algorithm>
#include <cstdlib>

#include "app/app_state.h"
#include "app/init_instance.h"
#include "app/shutdown.h"
#include "view/zoom_view.h"

namespace {

// How often DriverTick fires inside a modal loop, and so how often a run's tick is checked.
constexpr UINT kDriverTickMilliseconds = 30;

// The timer procedure has no context of its own: the run in progress.
struct DrivenRun {
    std::function<bool()> tick;
    DWORD deadline = 0;
    bool done = false;
    bool timedOut = false;
};
// Points at a run only while RunDriven is inside it; DriverTick ignores any timer message that
// arrives while it is null.
DrivenRun* currentRun = nullptr;

// A quit message that a pump took out of the queue.
bool quitTaken = false;

// Posts a cancel command to each window of the dialog class, so each dialog ends through its own
// loop rather than inside this callback. It returns TRUE to keep enumerating.
BOOL CALLBACK CloseDialogOfThread(HWND window, LPARAM) {
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, "#32770") == 0) PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

// Called by whichever loop dispatches WM_TIMER on this thread: a dialog's, a menu's or a pump's.
void CALLBACK DriverTick(HWND, UINT, UINT_PTR, DWORD) {
    DrivenRun* run = currentRun;
    if (run == nullptr) return;
    // A loop that the checks did not end is ended here, or the test would hang.
    if (GetTickCount() > run->deadline) {
        // The run is marked failed, any open menu is ended and every dialog is asked to cancel, so
        // each modal loop returns towards RunDriven.
        run->timedOut = true;
        run->done = true;
        EndMenu();
        EnumThreadWindows(GetCurrentThreadId(), CloseDialogOfThread, 0);
        return;
    }
    // Once tick has returned true it is not called again; later timer messages until KillTimer
    // only test the deadline.
    if (!run->done) run->done = run->tick();
}

struct WindowSearch {
    const char* className;
    const char* caption;
    HWND found;
};

// Skips hidden windows and windows of another class. When a caption is given, it must match
// exactly and case-sensitively. Returning FALSE stops the enumeration at the first match.
BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, search->className) != 0 || !IsWindowVisible(window)) return TRUE;
    if (search->caption) {
        char caption[256] = {};
        GetWindowTextA(window, caption, sizeof caption);
        if (lstrcmpA(caption, search->caption) != 0) return TRUE;
    }
    search->found = window;
    return FALSE;
}

}  // namespace

void PumpFor(DWORD milliseconds) {
    const DWORD end = GetTickCount() + milliseconds;
    // The second of slack past the same span lets the time condition, not PumpUntil's own timeout,
    // end the wait.
    PumpUntil([end] { return GetTickCount() >= end; }, milliseconds + 1000);
}

bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMilliseconds) {
    const DWORD deadline = GetTickCount() + timeoutMilliseconds;
    for (;;) {
        MSG message;
        // Each round empties the queue before the condition is tested, so the condition sees the
        // effect of every message queued before the round.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Kept for TakeQuitMessage: Wine hands it out past a filter.
            if (message.message == WM_QUIT) quitTaken = true;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // The condition is tested before the deadline, so one that holds at the last round still
        // counts as met.
        if (condition()) return true;
        if (GetTickCount() >= deadline) return false;
        // Sleeps up to 10 ms, or until any input arrives, instead of spinning between rounds.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

LONG OffCentre(HWND window) {
    RECT own = {};
    RECT main = {};
    GetWindowRect(window, &own);
    GetWindowRect(RunningProgram::app.mainWindow, &main);
    // Centres are integer midpoints. For example, own left 100 and right 300 against main left 0
    // and right 400 gives 200 - 200 = 0.
    const LONG dx = (own.left + own.right) / 2 - (main.left + main.right) / 2;
    const LONG dy = (own.top + own.bottom) / 2 - (main.top + main.bottom) / 2;
    return std::max(std::abs(dx), std::abs(dy));
}

std::string StatusPart(HWND statusBar, int part) {
    const LRESULT lengthAndType = SendMessageA(statusBar, SB_GETTEXTLENGTHA, part, 0);
    // The length is in the low word of the result; the extra byte holds the terminator that
    // SB_GETTEXT writes.
    std::string text(LOWORD(lengthAndType) + 1, '\0');
    const LRESULT copied =
        SendMessageA(statusBar, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(&text[0]));
    // SB_GETTEXT returns the copied length in its low word, which trims the terminator off the
    // string.
    text.resize(LOWORD(copied));
    return text;
}

HWND FindThreadWindow(const char* className, const char* caption) {
    WindowSearch search = {className, caption, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindDialog(const char* caption) { return FindThreadWindow("#32770", caption); }

bool PopupMenuShown() { return FindThreadWindow("#32768") != nullptr; }

bool RunDriven(const std::function<void()>& start, const std::function<bool()>& tick,
               DWORD timeoutMilliseconds) {
    DrivenRun run;
    run.tick = tick;
    run.deadline = GetTickCount() + timeoutMilliseconds;
    currentRun = &run;
    // A timer without a window delivers its ticks through DriverTick whenever any loop on this
    // thread dispatches WM_TIMER, including the modal loop that start opens.
    const UINT_PTR timer = SetTimer(nullptr, 0, kDriverTickMilliseconds, DriverTick);
    start();
    // A start that opens no modal loop leaves its checks to the pump.
    PumpUntil([&run] { return run.done; }, timeoutMilliseconds + 1000);
    // A pump that timed out without the tick ever finishing also counts as a timeout.
    if (!run.done) run.timedOut = true;
    KillTimer(nullptr, timer);
    // Cleared only after the timer is killed, so no tick can reach a run that has gone out of
    // scope.
    currentRun = nullptr;
    return !run.timedOut;
}

void CloseDialog(HWND dialog, DialogClose how) {
    switch (how) {
        case DialogClose::EscapeKey:
            // Through the dialog's own loop, as a key press arrives.
            PostMessageA(GetFocus() ? GetFocus() : dialog, WM_KEYDOWN, VK_ESCAPE, 0);
            return;
        case DialogClose::CloseBox:
            PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            return;
        case DialogClose::CloseButton:
            PostMessageA(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
            return;
    }
}

const char* DialogCloseName(DialogClose how) {
    switch (how) {
        case DialogClose::EscapeKey:
            return "Esc";
        case DialogClose::CloseBox:
            return "close box";
        case DialogClose::CloseButton:
            return "Close button";
    }
    return "?";
}

AppState RunningProgram::app;

void RunningProgram::SetUpTestSuite() {
    ASSERT_TRUE(InitInstance(app));
    // Lets the newly created windows handle their first messages before any test looks at them.
    PumpFor(100);
}

void RunningProgram::TearDownTestSuite() {
    // Sent, not posted, so the window's close handling has run before the queue is checked for a
    // quit message.
    if (app.mainWindow) SendMessageA(app.mainWindow, WM_CLOSE, 0, 0);
    TakeQuitMessage();
    FinishShutdown(app);
}

void RunningProgram::SetUp() { ASSERT_NE(app.mainWindow, nullptr) << "the program did not start"; }

bool TakeQuitMessage() {
    MSG message;
    // Covers both cases: a quit message still queued, and one a pump already removed. The
    // remembered one is reset either way.
    const bool queued = PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    const bool taken = quitTaken;
    quitTaken = false;
    return queued || taken;
}

ZoomView* MapView() { return ViewOf(RunningProgram::app.document.get()); }
