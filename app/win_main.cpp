// The program's entry point: start-up, the path it was given, the message
// loop until WM_QUIT, then the tear-down, outside any modal loop that was
// open when the close came.

#include <windows.h>

#include <string>

#include "app/app_state.h"
#include "app/init_instance.h"
#include "app/open_path.h"
#include "app/resource_ids.h"
#include "app/shutdown.h"
#include "foundation/command_line.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    // Outlives the main window: the tear-down after the loop still needs it.
    AppState app;
    if (!InitInstance(app)) return 0;
    std::string path;
    if (PathArgument(commandLine, &path)) OpenPath(app, path.c_str());
    // Part of the module's resources: nothing to destroy.
    HACCEL keys = LoadAcceleratorsA(app.instance, MAKEINTRESOURCEA(IDR_ACCELERATORS));
    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (keys && TranslateAcceleratorA(app.mainWindow, keys, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    FinishShutdown(app);
    return static_cast<int>(message.wParam);
}
