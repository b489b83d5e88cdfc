#include "window/qt/XDisplay.h"

#include <QByteArray>

#include <xcb/xcb.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace tamrivex {

namespace {

// What the connection attempt found, shared with its thread, which may
// outlive the wait.
struct Attempt {
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
    int Error = 0;
};

// The screen as DISPLAY writes it (libxcb's int overflows on long ones).
std::string ScreenNamed(const std::string& display)
{
    const std::size_t colon = display.rfind(':');
    const std::size_t dot = display.rfind('.');
    return colon != std::string::npos && dot != std::string::npos && dot > colon
               ? display.substr(dot + 1)
               : "0";
}

} // namespace

std::string XProblem(std::chrono::milliseconds deadline)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return "no display is named (DISPLAY is not set)";
    // The reason a server gives for refusing, libxcb writes to standard
    // error itself: it is caught, for the program's own line.
    int caught[2] = {-1, -1}, saved = -1;
    if (pipe2(caught, O_CLOEXEC | O_NONBLOCK) == 0 && (saved = dup(STDERR_FILENO)) >= 0)
        dup2(caught[1], STDERR_FILENO);
    // xcb_connect waits as long as the server takes to answer, for ever if
    // it accepts and never does: it runs apart, and is waited for so long.
    const auto attempt = std::make_shared<Attempt>();
    std::thread([attempt] {
        int screen = 0;
        xcb_connection_t* connection = xcb_connect(nullptr, &screen);
        const int error = xcb_connection_has_error(connection);
        xcb_disconnect(connection);
        const std::lock_guard hold(attempt->Lock);
        attempt->Error = error;
        attempt->Finished = true;
        attempt->Done.notify_one();
    }).detach();
    std::unique_lock hold(attempt->Lock);
    const bool answered = attempt->Done.wait_for(hold, deadline, [&] { return attempt->Finished; });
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
    if (!answered)
        return "the X server of " + named + " does not answer (nothing within " +
               std::to_string(std::chrono::duration_cast<std::chrono::seconds>(deadline).count()) +
               " s)";
    const int error = attempt->Error;
    if (error == XCB_CONN_CLOSED_PARSE_ERR)
        return named + " is not a display's name";
    if (error == XCB_CONN_CLOSED_INVALID_SCREEN)
        return "the display " + std::string(display) + " has no screen " + ScreenNamed(display);
    if (error == XCB_CONN_ERROR && !said.isEmpty())
        return "the X server of " + named + " refused the connection: " + said.toStdString();
    if (error == XCB_CONN_ERROR)
        return "no display reachable (" + named + ")";
    return error ? "could not connect to " + named + " (libxcb error " + std::to_string(error) + ")"
                 : std::string();
}

} // namespace tamrivex
