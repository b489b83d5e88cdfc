// Small X11 chores for the end-to-end tests.
//   x11-helper close WINDOW-ID   ask a top-level window to close, as a window
//                                manager does: a WM_DELETE_WINDOW message
//   x11-helper wait-for-wm       wait until a window manager manages new windows
//   x11-helper popups            how many menus and tooltips are up
//   x11-helper wait-for-menu N [grabbed]
//                                wait until more than N are up (a menu has
//                                opened) and, with "grabbed", its toolkit
//                                holds the keyboard, so keys reach the menu
//   x11-helper startup-messages SECONDS
//                                print "ready" once listening, then for that
//                                time, one a line and in the server's order,
//                                every startup-notification message sent to
//                                the root window and "map WINDOW-ID" for
//                                every top-level window mapped
//   x11-helper has-owner SELECTION
//                                exit 0 where a client owns the selection
//                                (an XSETTINGS daemon owns _XSETTINGS_S0)
//   x11-helper icons WINDOW-ID DIR
//                                write each image of the window's
//                                _NET_WM_ICON to DIR/WxH.bgra (8-bit B, G,
//                                R, A) and print its size, one a line
#include "WmDelete.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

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

// A launcher's messages come in 20-byte pieces, the first of type
// _NET_STARTUP_INFO_BEGIN, all from one window of the sender, the whole
// ending in a NUL; they are sent to the root window with PropertyChangeMask.
// Maps are told in the same stream, so that what came first shows.
int StartupMessages(Display* display, int seconds)
{
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask | SubstructureNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    std::map<Window, std::string> pending;
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + std::chrono::seconds(seconds);
    while (steady_clock::now() < deadline) {
        if (!XPending(display)) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 50);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect) {
            std::printf("map 0x%lx\n", event.xmap.window);
            std::fflush(stdout);
            continue;
        }
        const XClientMessageEvent& message = event.xclient;
        if (event.type != ClientMessage || message.format != 8 ||
            (message.message_type != begin && message.message_type != more))
            continue;
        std::string& text = pending[message.window];
        if (message.message_type == begin)
            text.clear();
        const char* bytes = message.data.b;
        const void* end = std::memchr(bytes, '\0', 20);
        text.append(bytes, end ? static_cast<const char*>(end) - bytes : 20);
        if (end) {
            std::printf("%s\n", text.c_str());
            std::fflush(stdout);
            pending.erase(message.window);
        }
    }
    return 0;
}

// _NET_WM_ICON: width, height and width x height ARGB pixels, for each image;
// Xlib hands 32-bit items over as longs.
int Icons(Display* display, Window window, const char* dir)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0,
                           1L << 24, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) != Success ||
        format != 32) {
        std::fprintf(stderr, "x11-helper: the window has no _NET_WM_ICON\n");
        if (data)
            XFree(data);
        return 1;
    }
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    int status = 0;
    for (unsigned long i = 0; i + 2 <= count;) {
        const unsigned long width = items[i], height = items[i + 1];
        i += 2;
        if (width * height > count - i) {
            std::fprintf(stderr, "x11-helper: _NET_WM_ICON ends inside an image\n");
            status = 1;
            break;
        }
        std::vector<unsigned char> pixels;
        pixels.reserve(width * height * 4);
        for (unsigned long p = 0; p < width * height; ++p, ++i)
            for (int shift : {0, 8, 16, 24})
                pixels.push_back(static_cast<unsigned char>(items[i] >> shift));
        const std::string name =
            std::string(dir) + "/" + std::to_string(width) + "x" + std::to_string(height) + ".bgra";
        FILE* out = std::fopen(name.c_str(), "wb");
        if (!out || std::fwrite(pixels.data(), 1, pixels.size(), out) != pixels.size()) {
            std::fprintf(stderr, "x11-helper: cannot write %s\n", name.c_str());
            status = 1;
        }
        if (out)
            std::fclose(out);
        std::printf("%lux%lu\n", width, height);
    }
    XFree(data);
    return status;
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
    const bool startupMessages = is("startup-messages", 3, 3);
    const bool icons = is("icons", 4, 4);
    const bool hasOwner = is("has-owner", 3, 3);
    if (!close && !waitForWm && !popups && !waitForMenu && !startupMessages && !icons &&
        !hasOwner) {
        std::fprintf(stderr,
                     "usage: %s close WINDOW-ID | wait-for-wm | popups | "
                     "wait-for-menu POPUPS-BEFORE [grabbed] | startup-messages SECONDS | "
                     "icons WINDOW-ID DIR | has-owner SELECTION\n",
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
    else if (startupMessages)
        status = StartupMessages(display, std::atoi(argv[2]));
    else if (icons)
        status = Icons(display, Window(std::strtoul(argv[2], nullptr, 0)), argv[3]);
    else if (hasOwner)
        status = XGetSelectionOwner(display, XInternAtom(display, argv[2], False)) == None;
    else
        status = WaitForMenu(display, std::atoi(argv[2]),
                             argc == 4 && std::strcmp(argv[3], "grabbed") == 0);
    XCloseDisplay(display);
    return status;
}
