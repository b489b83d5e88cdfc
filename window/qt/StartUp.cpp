#include "window/qt/StartUp.h"

#include "window/qt/Messages.h"

#include <QByteArray>
#include <QLibraryInfo>
#include <QVersionNumber>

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

// A runtime folder as the XDG base directory rules want it: Qt uses it as is.
bool IsUsableRuntimeFolder(const char* path)
{
    struct stat info {};
    return path && *path && lstat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & 07777) == 0700;
}

// Qt before 6.5 looks, while it starts, for a Flatpak marker in its runtime
// folder, and makes that folder where it is missing (XDG_RUNTIME_DIR, or
// TMPDIR's runtime-USER where that is unset or unusable), saying so on
// standard error. Qt 6.5 on looks for /.flatpak-info instead and touches no
// runtime folder at start. (Asked of the Qt in use: a build for one may run
// with the other.)
bool LooksForRuntimeFolderAtStart() { return QLibraryInfo::version() < QVersionNumber(6, 5); }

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

bool QuietStart()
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
    if (usableRuntimeDir || !LooksForRuntimeFolderAtStart())
        return false;
    // With warnings made fatal, Qt's words about the folder would abort the
    // program, without a word once they are left out: one line instead.
    if (const char* fatal = std::getenv("QT_FATAL_WARNINGS"); fatal && *fatal && *fatal != '0') {
        Say("cannot start with QT_FATAL_WARNINGS set and no usable runtime folder "
            "(XDG_RUNTIME_DIR): this Qt warns of the folder at every start. Name one, or unset "
            "QT_FATAL_WARNINGS.");
        std::exit(EXIT_FAILURE);
    }
    // Where Qt would make a folder, let its mkdir fail in a place where
    // nothing can be made: a missing XDG_RUNTIME_DIR is named no more (no
    // Wayland socket can be in it), and the fallback goes to TMPDIR, which
    // the program uses for nothing else. What Qt then says of the folder is
    // left out: the program needs none, and nothing it does has failed.
    struct stat info {};
    if (runtimeDir && *runtimeDir && lstat(runtimeDir, &info) != 0)
        unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", "/dev/null", 1);
    return true;
}

} // namespace tamrivex
