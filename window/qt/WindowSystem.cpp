#include "window/qt/WindowSystem.h"

#include "window/qt/Messages.h"
#include "window/qt/StartUp.h"

#include <QByteArray>

#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace tamrivex {

namespace {

// The entries of a ";" list that Qt tries in turn, empty ones skipped.
std::vector<std::string> EntriesOf(std::string_view list)
{
    std::vector<std::string> entries;
    while (!list.empty()) {
        const std::string_view entry = list.substr(0, list.find(';'));
        list.remove_prefix(std::min(list.size(), entry.size() + 1));
        if (!entry.empty())
            entries.emplace_back(entry);
    }
    return entries;
}

// An entry's platform: its name in any case, options following a ":".
std::string NameOf(const std::string& entry)
{
    std::string name = entry.substr(0, entry.find(':'));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

bool IsWayland(const std::string& name) { return name.starts_with("wayland"); }

[[noreturn]] void CannotStart(const std::string& line)
{
    Say(line);
    std::exit(EXIT_FAILURE);
}

constexpr char AtTheLimit[] = "cannot open its window: the program may open no more files "
                              "(ulimit -n), not even its connection to the display.";

// Empty where DISPLAY names an X server that takes a connection made as Qt
// will make it, and has the screen asked for; otherwise the cause, from
// libxcb's answer. The reason a server gives for refusing, libxcb writes to
// standard error itself: it is caught, for the program's own line.
std::string XProblem()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return "no display is named (DISPLAY is not set)";
    int caught[2] = {-1, -1}, saved = -1, screen = 0;
    if (pipe2(caught, O_CLOEXEC | O_NONBLOCK) == 0 && (saved = dup(STDERR_FILENO)) >= 0)
        dup2(caught[1], STDERR_FILENO);
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    const bool atFileLimit = AtTheFileLimit(); // with the descriptors above still held
    QByteArray said(1024, '\0');
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
        said.truncate(std::max<ssize_t>(0, read(caught[0], said.data(), said.size())));
    }
    for (int fd : caught)
        if (fd >= 0)
            close(fd);
    said = saved >= 0 ? said.simplified() : QByteArray();

    const std::string named = std::string("DISPLAY=") + display;
    if (error == XCB_CONN_CLOSED_PARSE_ERR)
        return named + " is not a display's name";
    if (error == XCB_CONN_CLOSED_INVALID_SCREEN)
        return "the display " + std::string(display) + " has no screen " + std::to_string(screen);
    if (error == XCB_CONN_ERROR && !said.isEmpty())
        return "the X server of " + named + " refused the connection: " + said.toStdString();
    if (error && atFileLimit)
        CannotStart(AtTheLimit);
    if (error == XCB_CONN_ERROR)
        return "no display reachable (" + named + ")";
    return error ? "could not connect to " + named + " (libxcb error " + std::to_string(error) + ")"
                 : std::string();
}

// Empty where a Wayland compositor listens where libwayland will look.
std::string WaylandProblem()
{
    if (std::getenv("WAYLAND_SOCKET"))
        return {}; // a connection handed over by the compositor itself
    const char* named = std::getenv("WAYLAND_DISPLAY");
    std::string path = named && *named ? named : "wayland-0";
    if (path.front() != '/') {
        const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
        if (!runtimeDir || !*runtimeDir)
            return "no Wayland compositor can be found (XDG_RUNTIME_DIR is not set)";
        path = std::string(runtimeDir) + "/" + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool answered =
        fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return answered ? std::string() : "no Wayland compositor answers at " + path;
}

} // namespace

void CheckWindowSystem()
{
    const char* asked = std::getenv("QT_QPA_PLATFORM");
    const std::string list = asked ? asked : "";
    std::vector<std::string> entries = EntriesOf(list);
    for (const std::string& entry : entries)
        if (const std::string name = NameOf(entry); name != "xcb" && !IsWayland(name))
            CannotStart("cannot show its window on the \"" + name +
                        "\" platform (QT_QPA_PLATFORM=" + list +
                        "): it needs a desktop session, X11 or Wayland. Unset "
                        "QT_QPA_PLATFORM.");
    if (AtTheFileLimit())
        CannotStart(AtTheLimit);
    // Qt's own choice is X11, or Wayland in a Wayland session: either will do
    // (Wayland named to Qt where X11 does not answer); where neither answers,
    // the X11 cause is the one to name.
    const bool qtChooses = entries.empty();
    if (qtChooses)
        entries = {"xcb", "wayland"};
    std::string causes;
    for (const std::string& entry : entries) {
        const std::string cause = IsWayland(NameOf(entry)) ? WaylandProblem() : XProblem();
        if (cause.empty()) {
            // Straight to it: Qt need not try (and report on) those before.
            if (entry != entries.front())
                setenv("QT_QPA_PLATFORM", entry.c_str(), 1);
            return;
        }
        if ((!qtChooses || entry == "xcb") && causes.find(cause) == std::string::npos)
            causes += (causes.empty() ? "" : "; ") + cause;
    }
    CannotStart("cannot open its window: " + causes +
                ". Start it in a desktop session, or on a virtual display: xvfb-run tamrivex");
}

} // namespace tamrivex
