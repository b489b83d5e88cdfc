// Small X11 chores for the end-to-end tests.
//   x11-helper close WINDOW-ID   ask a top-level window to close, as a window
//                                manager does: a WM_DELETE_WINDOW message
//   x11-helper wait-for-wm       wait until a window manager manages new windows
//   x11-helper popups            how many menus and tooltips are up
//   x11-helper wait-for-menu N [grabbed]
//                                wait until more than N are up (a menu has
//                                opened) and, with "grabbed", its toolkit
//                                holds the keyboard, so keys reach the menu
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
        Window probe =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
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

// Mapped override-redirect top-level windows: menus and tooltips.
int Popups(Display* display)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    int popups = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.override_redirect && attributes.map_state == IsViewable)
                ++popups;
        }
        XFree(children);
    }
    return popups;
}

// Another client holds the keyboard: a grab of our own is refused.
bool KeyboardGrabbed(Display* display)
{
    const int result = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync,
                                     GrabModeAsync, CurrentTime);
    if (result == GrabSuccess)
        XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    return result == AlreadyGrabbed;
}

int WaitForMenu(Display* display, int before, bool grabbed)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + 10s;
    while (steady_clock::now() < deadline) {
        if (Popups(display) > before && (!grabbed || KeyboardGrabbed(display)))
            return 0;
        std::this_thread::sleep_for(20ms);
    }
    std::fprintf(stderr, "x11-helper: no menu %swithin 10 s\n",
                 grabbed ? "holding the keyboard " : "");
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    const auto is = [&](const char* command, int minArgs, int maxArgs) {
        return argc >= minArgs && argc <= maxArgs && std::strcmp(argv[1], command) == 0;
    };
    const bool close = is("close", 3, 3);
    const bool waitForWm = is("wait-for-wm", 2, 2);
    const bool popups = is("popups", 2, 2);
    const bool waitForMenu = is("wait-for-menu", 3, 4);
    if (!close && !waitForWm && !popups && !waitForMenu) {
        std::fprintf(stderr,
                     "usage: %s close WINDOW-ID | wait-for-wm | popups | "
                     "wait-for-menu POPUPS-BEFORE [grabbed]\n",
                     argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open display\n", argv[0]);
        return 1;
    }
    int status = 0;
    if (close)
        status = Close(display, Window(std::strtoul(argv[2], nullptr, 0)));
    else if (waitForWm)
        status = WaitForWindowManager(display);
    else if (popups)
        std::printf("%d\n", Popups(display));
    else
        status = WaitForMenu(display, std::atoi(argv[2]),
                             argc == 4 && std::strcmp(argv[3], "grabbed") == 0);
    XCloseDisplay(display);
    return status;
}
