#include "window/qt/WindowSystem.h"

#include "window/qt/Messages.h"
#include "window/qt/StartUp.h"
#include "window/qt/XDisplay.h"

#include <QByteArray>
#include <QByteArrayList>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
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

// The platforms whose window a user can see and close, by the names of
// Qt's plugins for them (Qt matches a name in any case, whole).
constexpr std::array DesktopPlatforms{"xcb", "wayland", "wayland-egl"};

bool IsDesktop(const std::string& name)
{
    return std::find(DesktopPlatforms.begin(), DesktopPlatforms.end(), name) !=
           DesktopPlatforms.end();
}

bool IsWayland(const std::string& name) { return IsDesktop(name) && name.starts_with("wayland"); }

[[noreturn]] void CannotStart(const std::string& line)
{
    Say(line);
    std::exit(EXIT_FAILURE);
}

// Descriptors Qt takes while it opens the window beyond the three standard
// streams: six on Qt 6.4 and 6.8 alike (the X connection, the event
// dispatcher's, plugins and fonts opened in turn), doubled for a desktop's
// theme and input method plugins. With fewer, Qt aborts or a plugin is
// silently left out.
constexpr int FilesTheWindowNeeds = 12;

// Long enough for a server on another machine, short enough to be seen as
// an answer.
constexpr std::chrono::seconds XDeadline{5};

// The scales at which the window is still one to read: at 0.25 its text is
// a few pixels tall, at 8 its 419 px client area is 3352 px wide, with its
// frame as much as a 4K screen holds. (At 0, nan, inf or 1e9 Qt's geometry
// is no size at all, and the window never shows.)
constexpr double MinimumScale = 0.25;
constexpr double MaximumScale = 8;
static_assert(MinimumScale > 0 && MinimumScale < 1 && MaximumScale > 1);

// Empty where WAYLAND_SOCKET names a socket open in this process, as a
// compositor that started the program hands it over.
std::string HandedOverProblem(const char* named)
{
    const std::string value = named;
    char* end = nullptr;
    errno = 0;
    const long fd = std::strtol(value.c_str(), &end, 10);
    struct stat info {};
    const bool isSocket = !value.empty() && *end == '\0' && errno == 0 && fd >= 0 &&
                          fd <= 1 << 30 && fstat(int(fd), &info) == 0 && S_ISSOCK(info.st_mode);
    return isSocket ? std::string()
                    : "WAYLAND_SOCKET=" + value + " is no connection to a Wayland compositor";
}

// Empty where a Wayland compositor listens where libwayland will look.
std::string WaylandProblem()
{
    if (const char* handedOver = std::getenv("WAYLAND_SOCKET"))
        return HandedOverProblem(handedOver);
    const char* named = std::getenv("WAYLAND_DISPLAY");
    std::string path = named && *named ? named : "wayland-0";
    if (path.front() != '/') {
        const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
        if (!runtimeDir || !*runtimeDir)
            return "no Wayland compositor can be found (XDG_RUNTIME_DIR is not set)";
        path = std::string(runtimeDir) + "/" + path;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return "the Wayland socket " + path + " has a path longer than a socket's can be (" +
               std::to_string(sizeof address.sun_path - 1) + " bytes)";
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool answered =
        fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return answered ? std::string() : "no Wayland compositor answers at " + path;
}

// Whether a scale Qt reads from the environment is one the window can be
// drawn at. Qt takes any number it can read; what it cannot read, it ignores.
bool IsUsableScale(const QByteArray& factor)
{
    bool isNumber = false;
    const double scale = factor.toDouble(&isNumber);
    return !isNumber || (std::isfinite(scale) && scale >= MinimumScale && scale <= MaximumScale);
}

// Empty where the scales asked for, QT_SCALE_FACTOR and each screen's in
// QT_SCREEN_SCALE_FACTORS ("2;1.5", or "NAME=2;..."), are unset or usable.
std::string ScaleProblem()
{
    QByteArray named;
    if (const QByteArray all = qgetenv("QT_SCALE_FACTOR"); !IsUsableScale(all))
        named = "QT_SCALE_FACTOR";
    for (const QByteArray& screen : qgetenv("QT_SCREEN_SCALE_FACTORS").split(';'))
        if (!IsUsableScale(screen.mid(screen.indexOf('=') + 1)))
            named = "QT_SCREEN_SCALE_FACTORS";
    if (named.isEmpty())
        return {};
    return "cannot draw its window at the scale " + named.toStdString() + "=" +
           qgetenv(named.constData()).toStdString() + ": give one from " +
           QByteArray::number(MinimumScale).toStdString() + " to " +
           QByteArray::number(MaximumScale).toStdString() + ", or unset " + named.toStdString() +
           ".";
}

} // namespace

void CheckWindowSystem()
{
    const char* asked = std::getenv("QT_QPA_PLATFORM");
    const std::string list = asked ? asked : "";
    std::vector<std::string> entries = EntriesOf(list);
    for (const std::string& entry : entries)
        if (const std::string name = NameOf(entry); !IsDesktop(name))
            CannotStart("cannot show its window on the \"" + name +
                        "\" platform (QT_QPA_PLATFORM=" + list +
                        "): it needs a desktop session, X11 or Wayland. Unset "
                        "QT_QPA_PLATFORM.");
    if (!MayOpenFiles(FilesTheWindowNeeds))
        CannotStart("cannot open its window: the limit on open files (ulimit -n) leaves fewer "
                    "than " +
                    std::to_string(FilesTheWindowNeeds) +
                    " for the connection to the display, Qt's plugins and the fonts.");
    if (const std::string cause = ScaleProblem(); !cause.empty())
        CannotStart(cause);
    // Qt's own choice is X11, or Wayland in a Wayland session: either will do
    // (Wayland named to Qt where X11 does not answer); where neither answers,
    // the X11 cause is the one to name. A list of empty entries is no choice
    // left to Qt: Qt would try none and abort.
    const bool qtChooses = entries.empty();
    if (qtChooses)
        entries = {"xcb", "wayland"};
    std::string causes;
    for (const std::string& entry : entries) {
        const std::string cause = IsWayland(NameOf(entry)) ? WaylandProblem() : XProblem(XDeadline);
        if (cause.empty()) {
            // Straight to it: Qt need not try (and report on) those before.
            if (!list.empty() || entry != entries.front())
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
