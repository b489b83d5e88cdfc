#include "window/qt/StartUp.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tamrivex {

namespace {

bool IsSocket(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

bool IsUsableRuntimeFolder(const char* path)
{
    struct stat info {};
    return path && *path && lstat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & 07777) == 0700;
}

QByteArrayList PlatformsQtTries()
{
    QByteArrayList names;
    for (const QByteArray& entry : qgetenv("QT_QPA_PLATFORM").split(';'))
        if (!entry.isEmpty())
            names.append(entry.split(':').constFirst().toLower());
    if (names.isEmpty())
        names = qgetenv("XDG_SESSION_TYPE") == "wayland" ? QByteArrayList{"wayland", "xcb"}
                                                         : QByteArrayList{"xcb"};
    return names;
}

void KeepStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", O_RDWR); // the lowest free descriptor: this one
    std::signal(SIGPIPE, SIG_IGN);
}

bool AtTheFileLimit() { return !MayOpenFiles(1); }

bool MayOpenFiles(int count)
{
    std::vector<int> held;
    for (int fd = open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0;
         fd = fcntl(held.front(), F_DUPFD_CLOEXEC, 0)) {
        held.push_back(fd);
        if (int(held.size()) >= count)
            break;
    }
    const bool may = int(held.size()) >= count;
    for (int fd : held)
        close(fd);
    return may;
}

void QuietStart()
{
    // Generic plugins are input drivers for a bare screen: tuiotouch would
    // listen on UDP port 3333 of every interface, evdev read the devices.
    unsetenv("QT_QPA_GENERIC_PLUGINS");

    // A platform list of empty entries (";;") leaves Qt none to try, and it
    // aborts: Qt chooses, as where the list is unset.
    if (const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
        !asked.isEmpty() && asked.count(';') == asked.size())
        unsetenv("QT_QPA_PLATFORM");

    // No session bus named (or named empty, which libdbus takes for unset):
    // the user's bus where the system keeps one, and otherwise none, as
    // libdbus would run dbus-launch, which writes ~/.dbus and leaves a daemon.
    const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (named && *named)
        return;
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    const std::string bus = IsUsableRuntimeFolder(runtimeDir) ? std::string(runtimeDir) + "/bus"
                                                             : std::string();
    // D-Bus addresses escape all bytes but [-0-9A-Za-z_/.*] as %XX.
    const QByteArray path = QByteArray::fromStdString(bus).toPercentEncoding("/*", "~");
    setenv("DBUS_SESSION_BUS_ADDRESS",
           IsSocket(bus) ? ("unix:path=" + path.toStdString()).c_str() : "disabled:", 1);
}

} // namespace tamrivex
