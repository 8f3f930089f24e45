// Prints what a picture of the main window's client area should show, for
// scripts that check one: the map's fill colour of PATH as #RRGGBB (the
// program's own PathHash and FillColour), then the client size of a main
// window of WIDTH x HEIGHT as WIDTHxHEIGHT (the system's own frame metrics).
// Usage: picture_facts PATH WIDTH HEIGHT

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "view/map_colours.h"

namespace {

// The main window's frame: an overlapped window always has a caption; the
// menu bar is one row at these widths.
constexpr DWORD kMainWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: picture_facts PATH WIDTH HEIGHT\n");
        return 2;
    }
    const Rgb fill = FillColour(PathHash(argv[1], std::strlen(argv[1])));
    RECT frame = {0, 0, 0, 0};
    if (!AdjustWindowRectEx(&frame, kMainWindowStyle, TRUE, 0)) return 1;
    const long width = std::atol(argv[2]) - (frame.right - frame.left);
    const long height = std::atol(argv[3]) - (frame.bottom - frame.top);
    std::printf("#%02X%02X%02X %ldx%ld\n", fill.red, fill.green, fill.blue, width, height);
    return 0;
}
