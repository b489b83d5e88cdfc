/*
 * Sets process-wide state with system calls and Qt's static setters, none of which needs an
 * application object. The three functions share no data.
 */
#include "window/qt/StartUp.h"

#include "window/AppIdentity.h"

#include <QGuiApplication>
#include <QLocale>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrivex {

void KeepStandardStreams()
{
    // Ascending order matters: with 0 and 2 closed, the first open returns 0 and the second 2.
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", O_RDWR); // the lowest free descriptor: this one
    std::signal(SIGPIPE, SIG_IGN);
}

void NoBusAutolaunch()
{
    // (Named empty, libdbus takes it for unset.)
    if (const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS"); named && *named)
        return;
    // libdbus's own look-up: a socket of the user's at XDG_RUNTIME_DIR/bus.
    if (const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR"); runtimeDir && *runtimeDir) {
        struct stat bus {};
        // After su with XDG_RUNTIME_DIR kept, the socket's owner differs from the effective user,
        // so the bus is disabled.
        if (stat((std::string(runtimeDir) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode) &&
            bus.st_uid == geteuid())
            return;
    }
    // Overwriting (1) is needed: the variable may exist but be empty.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

void ConfigureIdentity()
{
    QCoreApplication::setApplicationName(QLatin1StringView(ApplicationName));
    QCoreApplication::setApplicationVersion(QLatin1StringView(VersionText));
    QGuiApplication::setDesktopFileName(QLatin1StringView(ApplicationId));
    // Applies whatever LANG says.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}

} // namespace tamrivex
