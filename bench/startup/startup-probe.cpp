// Starts one program on the current X display and measures its start-up:
// from exec to its top-level window titled TITLE being mapped, and to the
// window being fully drawn (the last X Damage report before the window stays
// unchanged for a quiet period); then its CPU time and peak RSS once it has
// been closed with WM_DELETE_WINDOW.
//
// Usage: startup-probe TITLE COMMAND [ARG...]
// Prints: mapped_ms drawn_ms cpu_ms rss_kib exit_status
#include "tests/tools/WmDelete.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto QuietPeriod = std::chrono::milliseconds(400);
constexpr auto Timeout = std::chrono::seconds(20);

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

std::string Title(Display* display, Window window)
{
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, netName, 0, 256, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        std::string title(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        std::string title(name);
        XFree(name);
        return title;
    }
    return {};
}

// Waits for X events until the deadline; false on timeout.
bool WaitForEvent(Display* display, Clock::time_point deadline)
{
    while (!XPending(display)) {
        auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            return false;
        auto us = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
        timeval tv{long(us / 1000000), long(us % 1000000)};
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(display), &fds);
        select(ConnectionNumber(display) + 1, &fds, nullptr, nullptr, &tv);
    }
    return true;
}

// Windows come and go, and some cannot be watched (input-only ones): an X
// error about one of them is no reason to stop measuring.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The child's exit status and resource use, killing it if it outlives the timeout.
int Reap(pid_t pid, rusage& usage, Clock::duration timeout)
{
    const Clock::time_point giveUp = Clock::now() + timeout;
    int status = 0;
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (Clock::now() > giveUp) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            break;
        }
        usleep(2000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int Fail(const char* message)
{
    std::fprintf(stderr, "startup-probe: %s\n", message);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return Fail("usage: startup-probe TITLE COMMAND [ARG...]");
    const std::string wanted = argv[1];
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return Fail("cannot open display");
    int damageEvent, damageError;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError))
        return Fail("no X Damage extension");
    XSetErrorHandler(IgnoreXError);
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, argv[2], nullptr, nullptr, argv + 2, environ) != 0)
        return Fail("cannot start the program");

    std::map<Window, Damage> damages; // every new top-level, watched from its creation
    Window target = 0;
    std::optional<Clock::time_point> mapped, lastDamage;
    const Clock::time_point giveUp = start + Timeout;
    while (true) {
        Clock::time_point deadline = giveUp;
        if (lastDamage)
            deadline = std::min(giveUp, *lastDamage + QuietPeriod);
        if (!WaitForEvent(display, deadline))
            break;
        XEvent event;
        XNextEvent(display, &event);
        const Clock::time_point now = Clock::now();
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            Window w = event.xcreatewindow.window;
            damages[w] = XDamageCreate(display, w, XDamageReportRawRectangles);
        } else if (event.type == MapNotify && !target && damages.count(event.xmap.window) &&
                   Title(display, event.xmap.window) == wanted) {
            // Only a window created since the start: never another program's.
            target = event.xmap.window;
            mapped = now;
        } else if (event.type == damageEvent + XDamageNotify) {
            auto* notify = reinterpret_cast<XDamageNotifyEvent*>(&event);
            if (notify->drawable == target) {
                lastDamage = now;
            }
        }
    }
    if (!target || !lastDamage) {
        rusage ignored{};
        Reap(pid, ignored, Clock::duration::zero());
        return Fail(target ? "the window was never drawn" : "no window with that title appeared");
    }

    SendWmDelete(display, target);

    rusage usage{};
    const int status = Reap(pid, usage, std::chrono::seconds(5));
    const double cpu = usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 +
                       usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3;
    std::printf("%.1f %.1f %.1f %ld %d\n", Milliseconds(*mapped - start),
                Milliseconds(*lastDamage - start), cpu, usage.ru_maxrss, status);
    XCloseDisplay(display);
    return 0;
}
