#pragma once
// The running program inside a test process: start-up and shutdown around a
// suite, message pumps, and a driver for the modal loops (dialogs, menus,
// the folder picker) that a command opens on the test's own thread.

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "app/app_state.h"

// Serves queued messages for the given time.
void PumpFor(DWORD milliseconds);
// Serves messages until the condition holds; false on timeout.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMilliseconds);

// The text of one part of a status bar.
std::string StatusPart(HWND statusBar, int part);

// How far the window's centre lies from the main window's, the larger of
// the two distances.
LONG OffCentre(HWND window);

// A visible window of this thread with the class and, when given, the
// caption; null when there is none.
HWND FindThreadWindow(const char* className, const char* caption = nullptr);
HWND FindDialog(const char* caption);
// Any visible pop-up menu of this thread.
bool PopupMenuShown();

// Runs start (typically a command that opens a modal loop) while a timer calls
// tick every few milliseconds inside that loop; tick returns true once it is
// done. After the timeout every dialog and menu of the thread is closed and
// the run counts as failed.
bool RunDriven(const std::function<void()>& start, const std::function<bool()>& tick,
               DWORD timeoutMilliseconds = 5000);

// Closes a dialog as its Esc key, close box or "&Close" button would.
enum class DialogClose { EscapeKey, CloseBox, CloseButton };
void CloseDialog(HWND dialog, DialogClose how);
const char* DialogCloseName(DialogClose how);

// The program started once for a suite and shut down after it.
class RunningProgram : public testing::Test {
public:
    // The program's state in this test process, owned here as WinMain owns
    // it in the program; every suite of the process starts it again.
    static AppState app;

    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
};

// Removes the quit message that a shutdown leaves in the test thread's
// queue, where it would end the next modal loop; true when there was one.
bool TakeQuitMessage();

// The map's view of the program's document; null without a document.
class ZoomView;
ZoomView* MapView();
