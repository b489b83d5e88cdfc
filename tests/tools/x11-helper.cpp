// Small X11 chores for the end-to-end tests.
//   x11-helper close WINDOW-ID   ask a top-level window to close, as a window
//                                manager does: a WM_DELETE_WINDOW message
//   x11-helper wait-for-wm       wait until a window manager manages new windows
#include "WmDelete.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

int Close(Display* display, Window window)
{
    SendWmDelete(display, window);
    XSync(display, False);
    return 0;
}

// A window manager can announce itself before it handles map requests (openbox
// drops those that come too early), so map probe windows until one is framed.
int WaitForWindowManager(Display* display)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + 10s;
    while (steady_clock::now() < deadline) {
        Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(display, probe, StructureNotifyMask);
        XMapWindow(display, probe);
        XSync(display, False);
        const auto retry = steady_clock::now() + 500ms;
        bool framed = false;
        while (!framed && steady_clock::now() < retry) {
            XEvent event;
            while (XCheckTypedWindowEvent(display, probe, ReparentNotify, &event))
                framed = true;
            std::this_thread::sleep_for(10ms);
        }
        XDestroyWindow(display, probe);
        XSync(display, False);
        if (framed)
            return 0;
    }
    std::fprintf(stderr, "x11-helper: no window manager framed a window within 10 s\n");
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    const bool waitForWm = argc == 2 && std::strcmp(argv[1], "wait-for-wm") == 0;
    if (!close && !waitForWm) {
        std::fprintf(stderr, "usage: %s close WINDOW-ID | wait-for-wm\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open display\n", argv[0]);
        return 1;
    }
    int status = close ? Close(display, Window(std::strtoul(argv[2], nullptr, 0)))
                       : WaitForWindowManager(display);
    XCloseDisplay(display);
    return status;
}
