#include "window/qt/StartUp.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tamrivex {

namespace {

// A runtime folder as the XDG base directory rules want it: Qt uses it as is.
bool IsUsableRuntimeFolder(const char* path)
{
    struct stat info {};
    return path && *path && lstat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & 07777) == 0700;
}

// One Qt would create, or change the mode of: a missing folder, or one of
// ours with other permissions. (Someone else's it only complains about.)
bool QtWouldWriteTo(const char* path)
{
    struct stat info {};
    if (!path || !*path)
        return false;
    if (lstat(path, &info) != 0)
        return true;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 07777) != 0700;
}

bool IsSocket(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

void KeepStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", O_RDWR); // the lowest free descriptor: this one
    std::signal(SIGPIPE, SIG_IGN);
}

bool AtTheFileLimit()
{
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd >= 0)
        close(fd);
    return fd < 0 && errno == EMFILE;
}

void QuietStart()
{
    // Generic plugins are input drivers for a bare screen: tuiotouch would
    // listen on UDP port 3333 of every interface, evdev read the devices.
    unsetenv("QT_QPA_GENERIC_PLUGINS");

    // No session bus named (or named empty, which libdbus takes for unset):
    // the user's bus where the system keeps one, and otherwise none, as
    // libdbus would run dbus-launch, which writes ~/.dbus and leaves a daemon.
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    const bool usableRuntimeDir = IsUsableRuntimeFolder(runtimeDir);
    const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!named || !*named) {
        const std::string bus = usableRuntimeDir ? std::string(runtimeDir) + "/bus" : std::string();
        // D-Bus addresses escape all bytes but [-0-9A-Za-z_/.*] as %XX.
        const QByteArray path = QByteArray::fromStdString(bus).toPercentEncoding("/*", "~");
        setenv("DBUS_SESSION_BUS_ADDRESS",
               IsSocket(bus) ? ("unix:path=" + path.toStdString()).c_str() : "disabled:", 1);
    }
    if (usableRuntimeDir)
        return;
    // Qt 6.4 makes a runtime folder in TMPDIR while it looks for a Flatpak
    // marker there: let that mkdir fail in a place where nothing can be made,
    // and keep Qt from making or changing the folder named. (The program
    // makes no file of its own, so nothing else needs TMPDIR.)
    if (QtWouldWriteTo(runtimeDir))
        unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", "/dev/null", 1);
}

} // namespace tamrivex
