// Looks at and drives a running Vellumap from outside, as the end-to-end test
// and the screenshot script need it. One command per run:
//   wait-ready MS                  until the main window shows "Ready"
//   drive-command NAME             the File-menu command id of drive NAME ("T:")
//   command ID                     posts WM_COMMAND ID to the main window
//   status PART                    prints the text of a status-bar part
//   title                          prints the main window's title
//   wait-status PART PREFIX MS     until the part's text starts with PREFIX
//   view-origin                    prints the map's client origin on the screen
//   view-size                      prints the map's client width and height
//   scroll-bar                     prints the map's vertical scroll bar on the
//                                  screen: its middle x, top, bottom and the
//                                  height of an arrow button
//   write-status PART TEXT         writes TEXT into a status-bar part
//   button-centre ID               prints the screen centre of toolbar button ID
//   burst N                        posts Scan and Cancel N times each, at once
//   wait-idle MS                   until Scan is enabled and Cancel not, for
//                                  half a second; prints part 0
//   wait-done MS                   until a scan has completed: idle, and part 0
//                                  is the completion text
//   window-rect                    prints the main window's x, y, width, height
//   client-rect                    prints its client area's screen x, y,
//                                  width, height
//   resize WIDTH HEIGHT            gives the main window this outer size
//   close MS                       closes the window, waits for the process
//   close-while-scanning ID MS     chooses command ID, waits until the scan is
//                                  under way, closes the window and waits at
//                                  most MS for the process to end; prints the
//                                  milliseconds until the window left the
//                                  screen and until the process ended
//   exit-from WHAT MS              opens WHAT (picker, help, about or
//                                  folder-menu, the last at the map's top
//                                  left), waits until it shows, chooses Exit
//                                  twice and waits at most MS for the process
//                                  to end with exit code 0; prints the
//                                  milliseconds it took
//   time-scan ID MS                clears part 0, chooses command ID and waits
//                                  at most MS for the completion text; prints
//                                  "ms=" the milliseconds from the command to
//                                  the text, then the text
//   cancel-scans ID N MS           N times: chooses command ID, waits until a
//                                  progress text shows, chooses Cancel and
//                                  waits until idle; prints each settled text
//                                  that is not "Scan cancelled", then
//                                  "cancelled=K of N"
//   drop PATH                      drops PATH on the main window: a drop handle
//                                  (DROPFILES) made in the program's memory,
//                                  posted as WM_DROPFILES
//   window-state                   prints "visible=V iconic=I topmost=T"
//                                  (each 0 or 1) for the main window
//   minimize                       minimises the main window
//   maximize                       maximises the main window
//   wait-modal MS                  until a dialog or pop-up menu of the
//                                  program shows; prints its class
//   dialog-top WHAT MS             opens WHAT (about or help), prints the
//                                  pixels from its client area's top to its
//                                  highest control and closes it
//   wait-modal-text PREFIX MS      until a dialog of the program (a message
//                                  box too) has a control whose text starts
//                                  with PREFIX; prints that text, then
//                                  "focus=ID selection=FIRST-LAST" of the
//                                  dialog's focused control
//   settings THREADS LIVE MS       sets the Settings dialog's scan threads
//                                  (0 leaves them) and live map switch (LIVE
//                                  0 or 1) as a user would, and waits until
//                                  the dialog is closed
//   run-verb CLASS PATH MS         does what Explorer does for "Show in
//                                  Vellumap" on PATH: takes the command of
//                                  HKCU\Software\Classes\CLASS\shell\Vellumap,
//                                  puts PATH for its %1 or %V, starts it and
//                                  waits until its main window shows; prints
//                                  the command line
// Exit status 0 on success, 1 on failure or timeout, 2 for a wrong command line.

#include <windows.h>
// Built on the types of <windows.h>, so after it.
#include <commctrl.h>
#include <shlobj.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kFirstDriveCommand = 30122;  // the program's first drive entry
constexpr int kScanCommand = 40004;
constexpr int kCancelCommand = 40006;
constexpr int kExitCommand = 40002;
constexpr int kHelpCommand = 40019;
constexpr int kAboutCommand = 40001;
constexpr int kBrowseCommand = 40021;
constexpr int kSettingsCommand = 40007;
constexpr int kScanThreadsField = 1210;
constexpr int kLiveMapSwitch = 1212;
constexpr DWORD kPollMilliseconds = 20;
constexpr DWORD kScanStartMilliseconds = 10000;

HWND MainWindow() { return FindWindowA("Vellumap", nullptr); }

HWND StatusBar(HWND main) { return main ? GetDlgItem(main, 999) : nullptr; }

// SB_GETTEXTA writes into the caller's buffer, which must therefore lie in
// the program's own address space. The length counts UTF-16 characters; in
// the program's UTF-8 code page each takes up to three bytes.
bool ReadStatus(int part, std::string* text) {
    HWND main = MainWindow();
    HWND bar = StatusBar(main);
    if (!bar) return false;
    DWORD processId = 0;
    GetWindowThreadProcessId(bar, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ, FALSE, processId);
    if (!process) return false;
    const DWORD_PTR length = LOWORD(SendMessageA(bar, SB_GETTEXTLENGTHA, part, 0));
    const SIZE_T bytes = 3 * length + 1;
    void* remote = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
    bool ok = false;
    if (remote) {
        const DWORD_PTR copied =
            LOWORD(SendMessageA(bar, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(remote)));
        std::string local(bytes, '\0');
        SIZE_T read = 0;
        ok = ReadProcessMemory(process, remote, &local[0], bytes, &read) && copied < bytes;
        if (ok) text->assign(local.c_str(), copied);
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return ok;
}

// Writes a text into a part, again through the program's own memory.
bool WriteStatus(int part, const char* text) {
    HWND bar = StatusBar(MainWindow());
    if (!bar) return false;
    DWORD processId = 0;
    GetWindowThreadProcessId(bar, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    if (!process) return false;
    const SIZE_T bytes = std::strlen(text) + 1;
    void* remote = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
    SIZE_T written = 0;
    const bool ok = remote && WriteProcessMemory(process, remote, text, bytes, &written) &&
                    SendMessageA(bar, SB_SETTEXTA, part, reinterpret_cast<LPARAM>(remote));
    if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return ok;
}

bool StatusStartsWith(int part, const char* prefix, std::string* text) {
    return ReadStatus(part, text) && text->compare(0, std::strlen(prefix), prefix) == 0;
}

// Polls until the condition holds; false on timeout, or at once when the
// program has gone (it may still be starting when absentOk).
template <typename Condition>
bool PollFor(Condition condition, DWORD timeout, bool absentOk = false) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeout) return false;
        if (!absentOk && MainWindow() == nullptr) {
            std::fprintf(stderr, "the program has gone\n");
            return false;
        }
        Sleep(kPollMilliseconds);
    }
    return true;
}

int WaitStatus(int part, const char* prefix, DWORD timeout, bool absentOk = false) {
    std::string text;
    if (!PollFor([&] { return StatusStartsWith(part, prefix, &text); }, timeout, absentOk)) {
        std::fprintf(stderr, "status part %d is \"%s\", not \"%s...\"\n", part, text.c_str(),
                     prefix);
        return 1;
    }
    std::printf("%s\n", text.c_str());
    return 0;
}

int WaitReady(DWORD timeout) { return WaitStatus(0, "Ready", timeout, true); }

// The program lists the drives in the system's order, drive i at id 30122 + i.
int DriveCommand(const char* name) {
    char drives[1024] = {};
    const DWORD written = GetLogicalDriveStringsA(sizeof drives, drives);
    if (written == 0 || written >= sizeof drives) return 1;
    int index = 0;
    for (const char* drive = drives; *drive; drive += std::strlen(drive) + 1, ++index) {
        if (_strnicmp(drive, name, std::strlen(name)) == 0 && drive[std::strlen(name)] == '\\') {
            std::printf("%d\n", kFirstDriveCommand + index);
            return 0;
        }
    }
    std::fprintf(stderr, "no drive %s\n", name);
    return 1;
}

int PostCommand(int id) { return PostMessageA(MainWindow(), WM_COMMAND, id, 0) ? 0 : 1; }

int Status(int part) {
    std::string text;
    if (!ReadStatus(part, &text)) return 1;
    std::printf("%s\n", text.c_str());
    return 0;
}

int Title() {
    HWND main = MainWindow();
    if (!main) return 1;
    char text[1100] = {};
    GetWindowTextA(main, text, sizeof text);
    std::printf("%s\n", text);
    return 0;
}

int ViewOrigin() {
    HWND view = FindWindowExA(MainWindow(), nullptr, "ZizodizIvuVuvid", nullptr);
    if (!view) return 1;
    POINT origin = {0, 0};
    ClientToScreen(view, &origin);
    std::printf("%ld %ld\n", origin.x, origin.y);
    return 0;
}

int ViewSize() {
    HWND view = FindWindowExA(MainWindow(), nullptr, "ZizodizIvuVuvid", nullptr);
    RECT client = {};
    if (!view || !GetClientRect(view, &client)) return 1;
    std::printf("%ld %ld\n", client.right, client.bottom);
    return 0;
}

// The scroll bar's place on the screen, from the window's frame: the thumb
// itself is the program's to know, and a picture of it shows where it is.
int ScrollBar() {
    HWND view = FindWindowExA(MainWindow(), nullptr, "ZizodizIvuVuvid", nullptr);
    RECT client = {};
    if (!view || !GetClientRect(view, &client)) return 1;
    POINT origin = {0, 0};
    ClientToScreen(view, &origin);
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    std::printf("%ld %ld %ld %d\n", origin.x + client.right + width / 2, origin.y,
                origin.y + client.bottom, GetSystemMetrics(SM_CYVSCROLL));
    return 0;
}

// TB_GETRECT too writes into the program's address space.
int ButtonCentre(int id) {
    HWND main = MainWindow();
    HWND toolbar = main ? GetDlgItem(main, 998) : nullptr;
    if (!toolbar) return 1;
    DWORD processId = 0;
    GetWindowThreadProcessId(toolbar, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ, FALSE, processId);
    if (!process) return 1;
    void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    RECT button = {};
    SIZE_T read = 0;
    const bool ok = remote &&
                    SendMessageA(toolbar, TB_GETRECT, id, reinterpret_cast<LPARAM>(remote)) &&
                    ReadProcessMemory(process, remote, &button, sizeof button, &read);
    if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    if (!ok) return 1;
    POINT centre = {(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    ClientToScreen(toolbar, &centre);
    std::printf("%ld %ld\n", centre.x, centre.y);
    return 0;
}

int Burst(int times) {
    HWND main = MainWindow();
    for (int i = 0; i < times; ++i) {
        if (!PostMessageA(main, WM_COMMAND, kScanCommand, 0)) return 1;
        if (!PostMessageA(main, WM_COMMAND, kCancelCommand, 0)) return 1;
    }
    return 0;
}

bool Idle() {
    HWND main = MainWindow();
    HWND toolbar = main ? GetDlgItem(main, 998) : nullptr;
    return toolbar && SendMessageA(toolbar, TB_ISBUTTONENABLED, kScanCommand, 0) &&
           !SendMessageA(toolbar, TB_ISBUTTONENABLED, kCancelCommand, 0);
}

// Idle for half a second on end: a storm of requests has settled.
int WaitIdle(DWORD timeout) {
    constexpr DWORD kSettled = 500;
    DWORD idleSince = 0;
    bool idle = false;
    const bool settled = PollFor(
        [&] {
            if (!Idle()) {
                idle = false;
            } else if (!idle) {
                idle = true;
                idleSince = GetTickCount();
            }
            return idle && GetTickCount() - idleSince >= kSettled;
        },
        timeout);
    if (!settled) {
        std::fprintf(stderr, "still scanning\n");
        return 1;
    }
    return Status(0);
}

int WindowRect() {
    RECT rect;
    if (!GetWindowRect(MainWindow(), &rect)) return 1;
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top);
    return 0;
}

int ClientRect() {
    HWND main = MainWindow();
    RECT client;
    if (!GetClientRect(main, &client)) return 1;
    POINT origin = {0, 0};
    ClientToScreen(main, &origin);
    std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
    return 0;
}

int Resize(int width, int height) {
    return SetWindowPos(MainWindow(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER) ? 0
                                                                                               : 1;
}

// Posts the close and waits for the process to end; its exit code must be 0.
// hidden, when given, receives when the window left the screen.
int CloseAndWait(HWND main, HANDLE process, DWORD timeout, DWORD* took, DWORD* hidden = nullptr) {
    const DWORD closed = GetTickCount();
    PostMessageA(main, WM_CLOSE, 0, 0);
    if (hidden) {
        while (IsWindowVisible(main) && GetTickCount() - closed < timeout) Sleep(1);
        *hidden = GetTickCount() - closed;
    }
    const DWORD waited = WaitForSingleObject(process, timeout);
    *took = GetTickCount() - closed;
    DWORD exitCode = STILL_ACTIVE;
    GetExitCodeProcess(process, &exitCode);
    return waited == WAIT_OBJECT_0 && exitCode == 0 ? 0 : 1;
}

HANDLE OpenProgram(HWND main) {
    DWORD processId = 0;
    GetWindowThreadProcessId(main, &processId);
    return processId ? OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId)
                     : nullptr;
}

int Close(DWORD timeout) {
    HWND main = MainWindow();
    HANDLE process = OpenProgram(main);
    if (!process) return 1;
    DWORD took = 0;
    const int result = CloseAndWait(main, process, timeout, &took);
    CloseHandle(process);
    return result;
}

int WaitDone(DWORD timeout) {
    std::string text;
    if (!PollFor([&] { return Idle() && StatusStartsWith(0, " 100%", &text); }, timeout)) {
        std::fprintf(stderr, "no scan completed: \"%s\"\n", text.c_str());
        return 1;
    }
    std::printf("%s\n", text.c_str());
    return 0;
}

// A progress text: a percentage, or the bytes found so far, then the counts.
bool Scanning(std::string* text) {
    return ReadStatus(0, text) && text->find("   Files: ") != std::string::npos &&
           text->compare(0, 5, " 100%") != 0 && text->compare(0, 6, "Files:") != 0;
}

int CloseWhileScanning(int id, DWORD timeout) {
    HWND main = MainWindow();
    HANDLE process = OpenProgram(main);
    if (!process) return 1;
    PostMessageA(main, WM_COMMAND, id, 0);
    std::string text;
    if (!PollFor([&] { return Scanning(&text); }, kScanStartMilliseconds)) {
        std::fprintf(stderr, "no scan under way: \"%s\"\n", text.c_str());
        CloseHandle(process);
        return 1;
    }
    DWORD took = 0;
    DWORD hidden = 0;
    const int result = CloseAndWait(main, process, timeout, &took, &hidden);
    CloseHandle(process);
    std::printf("closed during \"%s\": %s after %lu ms, off the screen in %lu ms\n", text.c_str(),
                result == 0 ? "ended" : "NOT ENDED CLEANLY", took, hidden);
    return result;
}

struct ModalClass {
    DWORD processId;
    char name[16];  // empty while none is found
    HWND window;
};

// A visible dialog or pop-up menu of the program, by its class.
BOOL CALLBACK FindModalClass(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<ModalClass*>(data);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (processId == search->processId && IsWindowVisible(window) &&
        (std::strcmp(name, "#32770") == 0 || std::strcmp(name, "#32768") == 0)) {
        std::memcpy(search->name, name, sizeof name);
        search->window = window;
        return FALSE;
    }
    return TRUE;
}

bool ModalShown(DWORD processId) {
    ModalClass search = {processId, {}, nullptr};
    EnumWindows(FindModalClass, reinterpret_cast<LPARAM>(&search));
    return search.name[0] != '\0';
}

struct ControlText {
    const char* prefix;
    char text[1100];  // empty while none is found
};

BOOL CALLBACK FindControlText(HWND control, LPARAM data) {
    auto* search = reinterpret_cast<ControlText*>(data);
    char text[sizeof search->text] = {};
    GetWindowTextA(control, text, sizeof text);
    if (std::strncmp(text, search->prefix, std::strlen(search->prefix)) != 0) return TRUE;
    std::memcpy(search->text, text, sizeof text);
    return FALSE;
}

int WaitModalText(const char* prefix, DWORD timeout) {
    ModalClass dialog = {};
    GetWindowThreadProcessId(MainWindow(), &dialog.processId);
    ControlText found = {prefix, {}};
    const bool shown = PollFor(
        [&] {
            dialog.name[0] = '\0';
            EnumWindows(FindModalClass, reinterpret_cast<LPARAM>(&dialog));
            if (std::strcmp(dialog.name, "#32770") != 0) return false;
            EnumChildWindows(dialog.window, FindControlText, reinterpret_cast<LPARAM>(&found));
            return found.text[0] != '\0';
        },
        timeout);
    if (!shown) {
        std::fprintf(stderr, "no dialog showed a text starting with \"%s\"\n", prefix);
        return 1;
    }
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(dialog.window, nullptr), &thread);
    const DWORD selection =
        thread.hwndFocus ? static_cast<DWORD>(SendMessageA(thread.hwndFocus, EM_GETSEL, 0, 0)) : 0;
    std::printf("%s\nfocus=%d selection=%u-%u\n", found.text,
                thread.hwndFocus ? GetDlgCtrlID(thread.hwndFocus) : 0, LOWORD(selection),
                HIWORD(selection));
    return 0;
}

int ExitFrom(const std::string& what, DWORD timeout) {
    HWND main = MainWindow();
    HANDLE process = OpenProgram(main);
    if (!process) return 1;
    DWORD processId = 0;
    GetWindowThreadProcessId(main, &processId);
    if (what == "picker") {
        PostMessageA(main, WM_COMMAND, kBrowseCommand, 0);
    } else if (what == "help") {
        PostMessageA(main, WM_COMMAND, kHelpCommand, 0);
    } else if (what == "about") {
        PostMessageA(main, WM_COMMAND, kAboutCommand, 0);
    } else if (what == "folder-menu") {
        HWND view = FindWindowExA(main, nullptr, "ZizodizIvuVuvid", nullptr);
        PostMessageA(view, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 40));
    } else {
        CloseHandle(process);
        return 2;
    }
    if (!PollFor([&] { return ModalShown(processId); }, kScanStartMilliseconds)) {
        std::fprintf(stderr, "%s did not show\n", what.c_str());
        CloseHandle(process);
        return 1;
    }
    const DWORD chosen = GetTickCount();
    // The tray menu's Exit as its choice arrives, and a second one at once.
    PostMessageA(main, WM_COMMAND, kExitCommand, 0);
    PostMessageA(main, WM_COMMAND, kExitCommand, 0);
    const DWORD waited = WaitForSingleObject(process, timeout);
    const DWORD took = GetTickCount() - chosen;
    DWORD exitCode = STILL_ACTIVE;
    GetExitCodeProcess(process, &exitCode);
    CloseHandle(process);
    const bool ended = waited == WAIT_OBJECT_0 && exitCode == 0;
    std::printf("exit from %s: %s after %lu ms (exit code %lu)\n", what.c_str(),
                ended ? "ended" : "NOT ENDED CLEANLY", took, exitCode);
    return ended ? 0 : 1;
}

// A scan has completed once the controls are idle again and part 0 holds the
// completion text: progress can read " 100%" too while still scanning.
bool Completed(std::string* text) { return Idle() && StatusStartsWith(0, " 100%", text); }

double Milliseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (to.QuadPart - from.QuadPart) * 1000.0 / frequency.QuadPart;
}

int TimeScan(int id, DWORD timeout) {
    // The last scan's completion text must not count as this one's.
    if (!WriteStatus(0, "timing")) return 1;
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    if (PostCommand(id) != 0) return 1;
    std::string text;
    if (!PollFor([&] { return Completed(&text); }, timeout)) {
        std::fprintf(stderr, "no scan completed: \"%s\"\n", text.c_str());
        return 1;
    }
    LARGE_INTEGER end;
    QueryPerformanceCounter(&end);
    std::printf("ms=%.0f\n%s\n", Milliseconds(start, end), text.c_str());
    return 0;
}

// A progress text, neither the completion text nor the mark written here.
bool Progressing(std::string* text) { return Scanning(text); }

int CancelScans(int id, int times, DWORD timeout) {
    int cancelled = 0;
    for (int i = 0; i < times; ++i) {
        if (!WriteStatus(0, "waiting")) return 1;
        PostCommand(id);
        std::string text;
        if (!PollFor([&] { return Progressing(&text); }, timeout)) {
            std::fprintf(stderr, "scan %d: no progress: \"%s\"\n", i + 1, text.c_str());
            return 1;
        }
        PostCommand(kCancelCommand);
        if (!PollFor(Idle, timeout)) {
            std::fprintf(stderr, "scan %d: still scanning\n", i + 1);
            return 1;
        }
        // The last text may still be on its way: what stays is what counts.
        Sleep(300);
        ReadStatus(0, &text);
        if (text == "Scan cancelled") {
            ++cancelled;
        } else {
            std::printf("scan %d ended in \"%s\"\n", i + 1, text.c_str());
        }
    }
    std::printf("cancelled=%d of %d\n", cancelled, times);
    return cancelled == times ? 0 : 1;
}

}  // namespace

// The drop handle is fixed global memory, which is its own pointer; it must
// lie in the program's address space, where DragFinish lets it go.
int Drop(const char* path) {
    HWND main = MainWindow();
    if (!main) return 1;
    DWORD processId = 0;
    GetWindowThreadProcessId(main, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    if (!process) return 1;
    std::string block(sizeof(DROPFILES), '\0');
    DROPFILES header = {};
    header.pFiles = sizeof(DROPFILES);
    std::memcpy(&block[0], &header, sizeof header);
    block.append(path);
    block.append(2, '\0');
    void* remote = VirtualAllocEx(process, nullptr, block.size(), MEM_COMMIT, PAGE_READWRITE);
    SIZE_T written = 0;
    const bool ok = remote &&
                    WriteProcessMemory(process, remote, block.data(), block.size(), &written) &&
                    PostMessageA(main, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0);
    CloseHandle(process);
    return ok ? 0 : 1;
}

int WindowState() {
    HWND main = MainWindow();
    if (!main) return 1;
    const bool topmost = (GetWindowLongA(main, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    std::printf("visible=%d iconic=%d topmost=%d\n", IsWindowVisible(main) ? 1 : 0,
                IsIconic(main) ? 1 : 0, topmost ? 1 : 0);
    return 0;
}

int Minimize() { return ShowWindow(MainWindow(), SW_MINIMIZE) >= 0 ? 0 : 1; }

int Maximize() { return ShowWindow(MainWindow(), SW_MAXIMIZE) >= 0 ? 0 : 1; }

int WaitModal(DWORD timeout) {
    ModalClass search = {};
    GetWindowThreadProcessId(MainWindow(), &search.processId);
    if (!PollFor(
            [&search] {
                EnumWindows(FindModalClass, reinterpret_cast<LPARAM>(&search));
                return search.name[0] != '\0';
            },
            timeout)) {
        std::fprintf(stderr, "no dialog or menu showed\n");
        return 1;
    }
    std::printf("%s\n", search.name);
    return 0;
}

BOOL CALLBACK HighestControl(HWND control, LPARAM data) {
    RECT rect = {};
    GetWindowRect(control, &rect);
    auto* top = reinterpret_cast<LONG*>(data);
    if (IsWindowVisible(control) && rect.top < *top) *top = rect.top;
    return TRUE;
}

int DialogTop(const std::string& what, DWORD timeout) {
    const int command = what == "about" ? kAboutCommand : what == "help" ? kHelpCommand : 0;
    if (command == 0) return 2;
    ModalClass search = {};
    GetWindowThreadProcessId(MainWindow(), &search.processId);
    if (PostCommand(command) != 0 || !PollFor(
                                         [&search] {
                                             EnumWindows(FindModalClass,
                                                         reinterpret_cast<LPARAM>(&search));
                                             return std::strcmp(search.name, "#32770") == 0;
                                         },
                                         timeout)) {
        std::fprintf(stderr, "%s did not show\n", what.c_str());
        return 1;
    }
    POINT clientTop = {0, 0};
    ClientToScreen(search.window, &clientTop);
    LONG top = LONG_MAX;
    EnumChildWindows(search.window, HighestControl, reinterpret_cast<LPARAM>(&top));
    PostMessageA(search.window, WM_COMMAND, IDCANCEL, 0);
    if (top == LONG_MAX) return 1;
    std::printf("%ld\n", top - clientTop.y);
    return PollFor([&search] { return !IsWindow(search.window); }, timeout) ? 0 : 1;
}

int Settings(int threads, bool live, DWORD timeout) {
    ModalClass search = {};
    GetWindowThreadProcessId(MainWindow(), &search.processId);
    if (PostCommand(kSettingsCommand) != 0 ||
        !PollFor(
            [&search] {
                EnumWindows(FindModalClass, reinterpret_cast<LPARAM>(&search));
                return std::strcmp(search.name, "#32770") == 0;
            },
            timeout)) {
        std::fprintf(stderr, "no Settings dialog showed\n");
        return 1;
    }
    HWND dialog = search.window;
    if (threads > 0) {
        const std::string count = std::to_string(threads);
        SendMessageA(GetDlgItem(dialog, kScanThreadsField), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(count.c_str()));
    }
    SendMessageA(GetDlgItem(dialog, kLiveMapSwitch), BM_SETCHECK,
                 live ? BST_CHECKED : BST_UNCHECKED, 0);
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    if (!PollFor([&] { return !IsWindow(dialog); }, timeout)) {
        std::fprintf(stderr, "the Settings dialog stayed open\n");
        return 1;
    }
    return 0;
}

// The verb's command line with PATH in place of each %1 and %V.
bool VerbCommandLine(const char* shellClass, const char* path, std::string* commandLine) {
    std::string key =
        std::string("Software\\Classes\\") + shellClass + "\\shell\\Vellumap\\command";
    char value[2048] = {};
    DWORD bytes = sizeof value - 1;
    if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value,
                     &bytes) != ERROR_SUCCESS) {
        std::fprintf(stderr, "no command under HKCU\\%s\n", key.c_str());
        return false;
    }
    commandLine->clear();
    for (const char* c = value; *c; ++c) {
        if (c[0] == '%' && (c[1] == '1' || c[1] == 'V')) {
            commandLine->append(path);
            ++c;
        } else {
            commandLine->push_back(*c);
        }
    }
    return true;
}

int RunVerb(const char* shellClass, const char* path, DWORD timeout) {
    std::string commandLine;
    if (!VerbCommandLine(shellClass, path, &commandLine)) return 1;
    std::printf("%s\n", commandLine.c_str());
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
        std::fprintf(stderr, "the command did not start (error %lu)\n", GetLastError());
        return 1;
    }
    CloseHandle(started.hThread);
    const bool shown = PollFor([] { return MainWindow() != nullptr; }, timeout, true);
    CloseHandle(started.hProcess);
    if (!shown) std::fprintf(stderr, "no main window after %lu ms\n", timeout);
    return shown ? 0 : 1;
}

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "wait-ready" && argc == 3) return WaitReady(std::atoi(argv[2]));
    if (command == "drop" && argc == 3) return Drop(argv[2]);
    if (command == "dialog-top" && argc == 4) return DialogTop(argv[2], std::atoi(argv[3]));
    if (command == "settings" && argc == 5)
        return Settings(std::atoi(argv[2]), std::atoi(argv[3]) != 0, std::atoi(argv[4]));
    if (command == "run-verb" && argc == 5) return RunVerb(argv[2], argv[3], std::atoi(argv[4]));
    if (command == "window-state" && argc == 2) return WindowState();
    if (command == "minimize" && argc == 2) return Minimize();
    if (command == "maximize" && argc == 2) return Maximize();
    if (command == "wait-modal" && argc == 3) return WaitModal(std::atoi(argv[2]));
    if (command == "wait-modal-text" && argc == 4)
        return WaitModalText(argv[2], std::atoi(argv[3]));
    if (command == "drive-command" && argc == 3) return DriveCommand(argv[2]);
    if (command == "command" && argc == 3) return PostCommand(std::atoi(argv[2]));
    if (command == "status" && argc == 3) return Status(std::atoi(argv[2]));
    if (command == "title" && argc == 2) return Title();
    if (command == "wait-status" && argc == 5)
        return WaitStatus(std::atoi(argv[2]), argv[3], std::atoi(argv[4]));
    if (command == "view-origin" && argc == 2) return ViewOrigin();
    if (command == "view-size" && argc == 2) return ViewSize();
    if (command == "scroll-bar" && argc == 2) return ScrollBar();
    if (command == "write-status" && argc == 4)
        return WriteStatus(std::atoi(argv[2]), argv[3]) ? 0 : 1;
    if (command == "button-centre" && argc == 3) return ButtonCentre(std::atoi(argv[2]));
    if (command == "burst" && argc == 3) return Burst(std::atoi(argv[2]));
    if (command == "wait-idle" && argc == 3) return WaitIdle(std::atoi(argv[2]));
    if (command == "wait-done" && argc == 3) return WaitDone(std::atoi(argv[2]));
    if (command == "window-rect" && argc == 2) return WindowRect();
    if (command == "client-rect" && argc == 2) return ClientRect();
    if (command == "resize" && argc == 4) return Resize(std::atoi(argv[2]), std::atoi(argv[3]));
    if (command == "close" && argc == 3) return Close(std::atoi(argv[2]));
    if (command == "close-while-scanning" && argc == 4)
        return CloseWhileScanning(std::atoi(argv[2]), std::atoi(argv[3]));
    if (command == "exit-from" && argc == 4) return ExitFrom(argv[2], std::atoi(argv[3]));
    if (command == "time-scan" && argc == 4)
        return TimeScan(std::atoi(argv[2]), std::atoi(argv[3]));
    if (command == "cancel-scans" && argc == 5)
        return CancelScans(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    std::fprintf(stderr, "usage: vellumap_probe COMMAND ARGUMENTS (see the source)\n");
    return 2;
}
