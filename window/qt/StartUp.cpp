#include "window/qt/StartUp.h"

#include "window/AppIdentity.h"

#include <QByteArray>
#include <QFile>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace tamrivex {

namespace {

// A folder in which nothing can be created: Qt's fallback runtime folder
// goes in TMPDIR, and here its mkdir fails without touching anything.
constexpr char Uncreatable[] = "/dev/null";

// A runtime folder as the XDG base directory rules want it, which Qt uses as
// it stands.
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

// D-Bus addresses escape all but a few characters as %XX.
std::string DBusEscaped(const std::string& path)
{
    std::string out;
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::string_view("-_/.*").find(char(c)) != std::string_view::npos) {
            out += char(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

} // namespace

void OpenStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", O_RDWR); // the lowest free descriptor: this one
}

void RefusePlatformsWithoutADesktop()
{
    const char* requested = std::getenv("QT_QPA_PLATFORM");
    if (!requested || !*requested)
        return; // Qt's own choice: xcb, or Wayland in a Wayland session
    // Qt tries each platform of a ";" list in turn; options follow a ":".
    std::string_view rest(requested);
    while (!rest.empty()) {
        const std::string_view entry = rest.substr(0, rest.find(';'));
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        const std::string_view name = entry.substr(0, entry.find(':'));
        if (name == "xcb" || name.substr(0, 7) == "wayland")
            continue;
        std::fprintf(stderr,
                     "%s: cannot show its window on the \"%.*s\" platform (QT_QPA_PLATFORM=%s): "
                     "it needs a desktop session, X11 or Wayland. Unset QT_QPA_PLATFORM.\n",
                     ApplicationName, int(name.size()), name.data(), requested);
        std::exit(EXIT_FAILURE);
    }
}

// Whether the process may open another file, or is at its limit (ulimit -n).
bool AtTheFileLimit()
{
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd >= 0)
        close(fd);
    return fd < 0 && errno == EMFILE;
}

void QuietStart()
{
    // No session bus named: use the user's bus where the system keeps one,
    // and otherwise none. libdbus would run dbus-launch, which writes to
    // ~/.dbus and leaves a daemon running.
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    const bool usableRuntimeDir = IsUsableRuntimeFolder(runtimeDir);
    const bool hideRuntimeDir = QtWouldWriteTo(runtimeDir);
    // (Set but empty, libdbus takes it for unset, and would launch a bus.)
    const char* named = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!named || !*named) {
        const std::string bus = usableRuntimeDir ? std::string(runtimeDir) + "/bus" : std::string();
        setenv("DBUS_SESSION_BUS_ADDRESS",
               IsSocket(bus) ? ("unix:path=" + DBusEscaped(bus)).c_str() : "disabled:", 1);
    }
    if (usableRuntimeDir)
        return;
    // Qt falls back on a folder in TMPDIR: let that fail, and keep it from
    // making or changing the one named. (The program makes no file of its
    // own, temporary or not, so nothing else needs TMPDIR.)
    if (hideRuntimeDir)
        unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", Uncreatable, 1);
}

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

enum class Guarding { Off, Holding, Passing };
Guarding guarding = Guarding::Off;
QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> heldMessages;

const HeldMessage* FindHeld(QLatin1StringView part)
{
    for (const HeldMessage& held : heldMessages)
        if (held.text.contains(part, Qt::CaseInsensitive))
            return &held;
    return nullptr;
}

QString PluginNamedIn(const QString& text)
{
    static const QRegularExpression quoted(QStringLiteral("platform plugin \"([^\"]*)\""));
    return quoted.match(text).captured(1);
}

// Whether an X server listens on the local socket of display number n, in the
// abstract namespace or as a file: it is there even if it refuses us.
bool LocalServerAnswers(int n)
{
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(n);
    for (bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const size_t offset = abstract ? 1 : 0; // abstract names start with a NUL
        path.copy(address.sun_path + offset, sizeof address.sun_path - offset - 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size());
        const bool answered =
            fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
        if (fd >= 0)
            close(fd);
        if (answered)
            return true;
    }
    return false;
}

// Whether Qt's plugin folder holds a platform plugin of this name.
bool PluginFileExists(const QString& name)
{
    const QString file = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms/libq%1.so").arg(name);
    struct stat info {};
    return !name.isEmpty() && stat(QFile::encodeName(file).constData(), &info) == 0;
}

// What the program finds out for itself about the display DISPLAY names,
// rather than guessing from Qt's words. Empty where it finds nothing wrong.
QString DisplayProblem()
{
    if (AtTheFileLimit())
        return QStringLiteral("the program may open no more files (ulimit -n), not even its "
                              "connection to the display");
    const QByteArray name = qgetenv("DISPLAY");
    if (name.isEmpty())
        return QStringLiteral("no display is named (DISPLAY is not set)");
    char* host = nullptr;
    int number = 0, screen = 0;
    if (!xcb_parse_display(name.constData(), &host, &number, &screen))
        return QStringLiteral("DISPLAY=%1 is not a display's name")
            .arg(QString::fromLocal8Bit(name));
    const bool local = !host || !*host || std::string_view(host) == "unix";
    std::free(host);
    xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
    const bool connected = !xcb_connection_has_error(connection);
    const int screens = connected ? xcb_setup_roots_length(xcb_get_setup(connection)) : 0;
    xcb_disconnect(connection);
    const QString display = QString::fromLocal8Bit(name);
    if (connected)
        return screen >= screens
                   ? QStringLiteral("the display %1 has no screen %2").arg(display).arg(screen)
                   : QString();
    if (local && LocalServerAnswers(number))
        return QStringLiteral("the X server of DISPLAY=%1 refused the connection: not authorised "
                              "(check XAUTHORITY)")
            .arg(display);
    if (local)
        return QStringLiteral("no display reachable (DISPLAY=%1)").arg(display);
    return QStringLiteral("could not connect to DISPLAY=%1 (not reachable, or not authorised)")
        .arg(display);
}

void Say(const QString& line)
{
    std::fprintf(stderr, "%s: %s\n", ApplicationName, qPrintable(line));
}

// Qt's own lines, as Qt wrote them, after one of ours.
void PassOnQtsLines(const QString& qtText)
{
    QStringList lines;
    for (const HeldMessage& held : heldMessages)
        if (held.type != QtDebugMsg && held.type != QtInfoMsg && !held.text.trimmed().isEmpty())
            lines << held.text.trimmed();
    if (!lines.contains(qtText.trimmed()) && !qtText.trimmed().isEmpty())
        lines << qtText.trimmed();
    if (!lines.isEmpty())
        Say(QStringLiteral("Qt says: %1")
                .arg(
                    lines.join(QStringLiteral("; ")).replace(QLatin1Char('\n'), QLatin1Char(' '))));
}

[[noreturn]] void FailToStart(const QString& qtText)
{
    const QString platformVariable =
        qEnvironmentVariableIsSet("QT_QPA_PLATFORM")
            ? QStringLiteral(" (QT_QPA_PLATFORM=%1)").arg(qEnvironmentVariable("QT_QPA_PLATFORM"))
            : QString();
    static const QRegularExpression available(
        QStringLiteral("Available platform plugins are: ([^\n]*)"));
    const QString plugins = available.match(qtText).captured(1).trimmed();

    const HeldMessage* notFound =
        FindHeld(QLatin1StringView("Could not find the Qt platform plugin"));
    const QString missing = notFound ? PluginNamedIn(notFound->text) : QString();
    const QString displayProblem =
        FindHeld(QLatin1StringView("could not connect to display")) ? DisplayProblem() : QString();
    if (!displayProblem.isEmpty()) {
        Say(QStringLiteral("cannot open its window: %1. Start it in a desktop session, or on a "
                           "virtual display: xvfb-run tamrivex")
                .arg(displayProblem));
    } else if (notFound && !PluginFileExists(missing)) {
        // Not where Qt keeps its platform plugins: truly missing.
        Say(QStringLiteral("cannot open its window: Qt has no platform plugin \"%1\"%2. Unset "
                           "QT_QPA_PLATFORM, or install the plugin's package.")
                .arg(missing, platformVariable));
        if (!plugins.isEmpty())
            Say(QStringLiteral("Qt's platform plugins here: %1").arg(plugins));
    } else if (const HeldMessage* held =
                   FindHeld(QLatin1StringView("Could not load the Qt platform plugin"));
               held && !FindHeld(QLatin1StringView("Could not find the Qt platform plugin"))) {
        QStringList reasons;
        for (const HeldMessage& other : heldMessages)
            if (&other != held && other.type != QtDebugMsg && other.type != QtInfoMsg)
                reasons << other.text.trimmed();
        Say(QStringLiteral("cannot open its window: Qt's platform plugin \"%1\"%2 failed to start. "
                           "Check that its display server is running, or unset QT_QPA_PLATFORM.")
                .arg(PluginNamedIn(held->text), platformVariable));
        if (!reasons.isEmpty())
            Say(QStringLiteral("Qt says: %1").arg(reasons.join(QStringLiteral("; "))));
    } else {
        // No cause the program could check: say so, and pass Qt's words on.
        Say(AtTheFileLimit()
                ? QStringLiteral("cannot open its window: the window system could not be started; "
                                 "the program may open no more files (ulimit -n).")
                : QStringLiteral(
                      "cannot open its window: the window system could not be started."));
        PassOnQtsLines(qtText);
    }
    std::_Exit(EXIT_FAILURE);
}

// Qt's own complaint about the runtime folder that QuietStart keeps it from making.
bool IsAboutTheUncreatableFolder(const QString& text)
{
    return text.startsWith(QLatin1StringView("QStandardPaths: ")) &&
           text.contains(QLatin1StringView(Uncreatable));
}

// With QT_FATAL_WARNINGS (or QT_FATAL_CRITICALS) set, Qt aborts right after
// the handler has seen such a message.
bool QtWillAbortAfter(QtMsgType type)
{
    const bool warnings = !qEnvironmentVariableIsEmpty("QT_FATAL_WARNINGS");
    return type == QtFatalMsg || (type == QtWarningMsg && warnings) ||
           (type == QtCriticalMsg &&
            (warnings || !qEnvironmentVariableIsEmpty("QT_FATAL_CRITICALS")));
}

void Guard(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (guarding == Guarding::Holding && IsAboutTheUncreatableFolder(text))
        return;
    if (guarding == Guarding::Holding)
        heldMessages.push_back({type, context.category, text});
    if (QtWillAbortAfter(type))
        FailToStart(text);
    if (guarding == Guarding::Holding)
        return;
    if (previousHandler)
        previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

WindowSystemGuard::WindowSystemGuard()
{
    previousHandler = qInstallMessageHandler(Guard);
    guarding = Guarding::Holding;
}

WindowSystemGuard::~WindowSystemGuard() { Finish(); }

void WindowSystemGuard::Release()
{
    if (guarding != Guarding::Holding)
        return;
    guarding = Guarding::Passing;
    for (const HeldMessage& held : heldMessages) {
        // A message with no category is Qt's "default" one, which its
        // format leaves out (an empty name would print as ": …").
        QMessageLogContext context;
        context.category = held.category.isEmpty() ? "default" : held.category.constData();
        Guard(held.type, context, held.text);
    }
    heldMessages.clear();
}

namespace {

// Once the window is up, the X connection can only break from outside: the
// server ended, or a program killed the client (xdotool windowkill). Qt's
// line guesses the first; the program's says what it knows, and Qt ends it.
void AfterTheWindowIsUp(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1StringView("The X11 connection broke")))
        Say(QStringLiteral("its connection to the X server was closed, by the server or by a "
                           "program that killed its window; it ends."));
    else if (previousHandler)
        previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

void WindowSystemGuard::Finish()
{
    Release();
    if (guarding == Guarding::Off)
        return;
    guarding = Guarding::Off;
    qInstallMessageHandler(AfterTheWindowIsUp);
}

} // namespace tamrivex
