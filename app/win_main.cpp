// The program's entry point: start-up, the message loop until WM_QUIT, then
// the tear-down, outside any modal loop that was open when the close came.

#include <windows.h>

#include "app/init_instance.h"
#include "app/shutdown.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (!InitInstance()) return 0;
    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    FinishShutdown();
    return static_cast<int>(message.wParam);
}
