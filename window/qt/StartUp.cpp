#include "window/qt/StartUp.h"

#include "window/AppIdentity.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tamrivex {

namespace {

// A folder in which nothing can be created: Qt's fallback runtime folder
// goes in TMPDIR, and here its mkdir fails without touching anything.
constexpr char Uncreatable[] = "/dev/null";

std::optional<std::string> Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void SetEnvironment(const char* name, const std::optional<std::string>& value)
{
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

// A runtime folder as the XDG base directory rules want it, which Qt uses as
// it stands.
bool IsUsableRuntimeFolder(const char* path)
{
    struct stat info{};
    return path && *path && lstat(path, &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & 07777) == 0700;
}

// One Qt would create, or change the mode of: a missing folder, or one of
// ours with other permissions. (Someone else's it only complains about.)
bool QtWouldWriteTo(const char* path)
{
    struct stat info{};
    if (!path || !*path)
        return false;
    if (lstat(path, &info) != 0)
        return true;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 07777) != 0700;
}

bool IsSocket(const std::string& path)
{
    struct stat info{};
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

QuietStart::QuietStart()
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
    // making or changing the one named.
    savedTmpDir_ = Environment("TMPDIR");
    savedRuntimeDir_ = Environment("XDG_RUNTIME_DIR");
    restoring_ = true;
    if (hideRuntimeDir)
        unsetenv("XDG_RUNTIME_DIR");
    setenv("TMPDIR", Uncreatable, 1);
}

void QuietStart::Restore()
{
    if (!restoring_)
        return;
    restoring_ = false;
    SetEnvironment("TMPDIR", savedTmpDir_);
    SetEnvironment("XDG_RUNTIME_DIR", savedRuntimeDir_);
}

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

bool holding = false;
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

[[noreturn]] void FailToStart(const QString& qtText)
{
    const auto say = [](const QString& line) {
        std::fprintf(stderr, "%s: %s\n", ApplicationName, qPrintable(line));
    };
    const QString platformVariable =
        qEnvironmentVariableIsSet("QT_QPA_PLATFORM")
            ? QStringLiteral(" (QT_QPA_PLATFORM=%1)").arg(qEnvironmentVariable("QT_QPA_PLATFORM"))
            : QString();

    if (FindHeld(QLatin1StringView("could not connect to display"))) {
        const QString display = !qEnvironmentVariableIsEmpty("DISPLAY")
                                    ? qEnvironmentVariable("DISPLAY")
                                    : QStringLiteral("not set");
        say(QStringLiteral("cannot open its window: no display reachable (DISPLAY=%1). Start it "
                           "in a desktop session, or on a virtual display: xvfb-run tamrivex")
                .arg(display));
    } else if (const HeldMessage* held = FindHeld(QLatin1StringView("Could not find the Qt platform plugin"))) {
        static const QRegularExpression available(QStringLiteral("Available platform plugins are: ([^\n]*)"));
        say(QStringLiteral("cannot open its window: Qt has no platform plugin \"%1\"%2. Unset "
                           "QT_QPA_PLATFORM, or install the plugin's package.")
                .arg(PluginNamedIn(held->text), platformVariable));
        const QString list = available.match(qtText).captured(1);
        if (!list.isEmpty())
            say(QStringLiteral("Qt's platform plugins here: %1").arg(list));
    } else if (const HeldMessage* held = FindHeld(QLatin1StringView("Could not load the Qt platform plugin"))) {
        QStringList reasons;
        for (const HeldMessage& other : heldMessages)
            if (&other != held && other.type != QtDebugMsg && other.type != QtInfoMsg)
                reasons << other.text.trimmed();
        say(QStringLiteral("cannot open its window: Qt's platform plugin \"%1\"%2 failed to start. "
                           "Check that its display server is running, or unset QT_QPA_PLATFORM.")
                .arg(PluginNamedIn(held->text), platformVariable));
        if (!reasons.isEmpty())
            say(QStringLiteral("Qt says: %1").arg(reasons.join(QStringLiteral("; "))));
    } else {
        say(QStringLiteral("cannot start: %1").arg(qtText.section(QLatin1Char('\n'), 0, 0)));
    }
    std::_Exit(EXIT_FAILURE);
}

// Qt's own complaint about the runtime folder that QuietStart keeps it from making.
bool IsAboutTheUncreatableFolder(const QString& text)
{
    return text.startsWith(QLatin1StringView("QStandardPaths: ")) &&
           text.contains(QLatin1StringView(Uncreatable));
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        FailToStart(text);
    if (!IsAboutTheUncreatableFolder(text))
        heldMessages.push_back({type, context.category, text});
}

} // namespace

WindowSystemGuard::WindowSystemGuard()
{
    previousHandler = qInstallMessageHandler(HoldMessage);
    holding = true;
}

WindowSystemGuard::~WindowSystemGuard() { Release(); }

void WindowSystemGuard::Release()
{
    if (!holding)
        return;
    holding = false;
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& held : heldMessages) {
        QMessageLogContext context;
        context.category = held.category.constData();
        qt_message_output(held.type, context, held.text);
    }
    heldMessages.clear();
}

} // namespace tamrivex
