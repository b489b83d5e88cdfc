#include "window/qt/StartDeadline.h"

#include "window/AppIdentity.h"
#include "window/Printable.h"
#include "window/qt/StartUp.h"

#include <QByteArray>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace tamrivex {

namespace {

// A start takes well under a second, and 10 s under callgrind
// (bench/startup/instructions.sh) on a 2-core machine at load 7: the
// deadline is three times that, and short enough that a user who started
// the program from a menu is still there to be told.
constexpr unsigned DeadlineSeconds = 30;

// A line a signal handler writes, made beforehand: a handler may only
// write(2) and _exit(2). Of two buffers, the one in use is named by an index
// that the handler reads whole, so the other can be rewritten meanwhile.
class SignalLine {
public:
    void Set(const std::string& text)
    {
        std::string whole = std::string(ApplicationName) + ": " + Printable(text);
        // Cut where a long value would not fit, on a character's boundary.
        std::size_t size = std::min(whole.size(), Line().size() - 2);
        while (size > 0 && size < whole.size() && (whole[size] & 0xC0) == 0x80)
            --size;
        whole.resize(size);
        whole += '\n';
        const int next = 1 - inUse_;
        whole.copy(lines_[next].data(), whole.size());
        lines_[next][whole.size()] = '\0';
        inUse_ = next;
    }

    [[noreturn]] void WriteAndExit() const
    {
        const char* line = lines_[inUse_].data();
        std::size_t size = 0;
        while (line[size])
            ++size;
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, size);
        _exit(EXIT_FAILURE);
    }

private:
    using Line = std::array<char, 1024>;
    std::array<Line, 2> lines_{};
    std::atomic<int> inUse_{0};
    static_assert(std::atomic<int>::is_always_lock_free);
};

SignalLine timedOut, aborted;
std::string abortNamed; // the variables that made Qt's warnings fatal, if any

extern "C" void OnDeadline(int) { timedOut.WriteAndExit(); }
extern "C" void OnAbort(int) { aborted.WriteAndExit(); }

std::string Named(const char* variable)
{
    return std::string(variable) + "=" + qgetenv(variable).toStdString();
}

std::string XServer()
{
    std::string server = "the X server of " + Named("DISPLAY");
    // Libxcb reads the cookie file before it connects: a pipe or a device
    // named there blocks it as a mute server would.
    if (const QByteArray cookies = qgetenv("XAUTHORITY"); !cookies.isEmpty()) {
        const QFileInfo file(QString::fromLocal8Bit(cookies));
        if (file.exists() && !file.isFile())
            server += " (or its cookie file: " + Named("XAUTHORITY") + " is no regular file)";
    }
    return server;
}

std::string Compositor()
{
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return "the Wayland compositor of " + Named("WAYLAND_SOCKET");
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
               ? std::string("the Wayland compositor at wayland-0")
               : "the Wayland compositor at " + qgetenv("WAYLAND_DISPLAY").toStdString();
}

std::string Bus()
{
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    return bus == "disabled:" ? std::string() : " or the session bus of " +
                                                    Named("DBUS_SESSION_BUS_ADDRESS");
}

// The servers of the platforms Qt will try, in turn.
std::string Platforms()
{
    std::string servers;
    for (const QByteArray& entry : PlatformsQtTries()) {
        const std::string server = entry.startsWith("wayland") ? Compositor() : XServer();
        if (servers.find(server) == std::string::npos)
            servers += (servers.empty() ? "" : " or ") + server;
    }
    return servers;
}

void KeepDeadlineLine(const std::string& waitedFor)
{
    timedOut.Set("cannot open its window: it did not appear within " +
                 std::to_string(DeadlineSeconds) + " s, waiting on " + waitedFor + Bus() + ".");
}

void EndDeadline()
{
    alarm(0);
    std::signal(SIGABRT, SIG_DFL);
}

} // namespace

void ArmStartDeadline()
{
    KeepDeadlineLine(Platforms());
    for (const char* variable : {"QT_FATAL_WARNINGS", "QT_FATAL_CRITICALS"})
        if (!qEnvironmentVariableIsEmpty(variable))
            abortNamed += (abortNamed.empty() ? "" : ", ") + Named(variable);
    ExplainAnAbortBy("");
    std::signal(SIGALRM, OnDeadline);
    std::signal(SIGABRT, OnAbort);
    alarm(DeadlineSeconds);
}

void ExplainAnAbortBy(std::string_view reason)
{
    std::string line = "cannot open its window: ";
    line += reason.empty() ? "Qt ended its start with an abort" : reason;
    if (!abortNamed.empty())
        line += " (Qt's warnings are fatal: " + abortNamed + ")";
    aborted.Set(line + ".");
}

void StartWaitsOnPlatform()
{
    const QString platform = QGuiApplication::platformName();
    const std::string server = platform.startsWith(u"wayland") ? Compositor() : XServer();
    KeepDeadlineLine(server);
}

namespace {

// The window system's first word on the window once shown: its first paint
// (mapped, or configured by the compositor), or a window manager framing it,
// moving it or leaving it iconic or on another desktop, unpainted.
class FirstWord : public QObject {
public:
    explicit FirstWord(QWidget& window) : QObject(&window) { window.installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            EndDeadline();
            watched->removeEventFilter(this);
            deleteLater();
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

void EndStartDeadlineWhenShown(QWidget& window) { new FirstWord(window); }

} // namespace tamrivex
