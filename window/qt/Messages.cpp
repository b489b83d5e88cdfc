#include "window/qt/Messages.h"

#include "window/AppIdentity.h"
#include "window/Printable.h"
#include "window/qt/StartDeadline.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace tamrivex {

namespace {

// A message as Qt gave it, with copies of what its context points to.
struct HeldMessage {
    QtMsgType Type;
    std::string File, Function, Category;
    bool HasCategory; // (Qt 6.4's Wayland plugin gives none, and Qt's format says so)
    int Line;
    QString Text;

    void PassTo(QtMessageHandler handler) const
    {
        const QMessageLogContext context(File.empty() ? nullptr : File.c_str(), Line,
                                         Function.empty() ? nullptr : Function.c_str(),
                                         HasCategory ? Category.c_str() : nullptr);
        handler(Type, context, Text);
    }
};

// Qt may speak from its own threads.
std::mutex lock;
QtMessageHandler qtsOwn = nullptr;
bool starting = false;
std::vector<HeldMessage> held;

bool IsAboutThePlatform(const char* category)
{
    return category && QByteArray(category).startsWith("qt.qpa.");
}

// Why Qt could not go on, in its own words: the first of its warnings about
// the platform (libxcb's "could not connect to display :1"), else its first
// warning of any kind (Qt 6.4's and 6.8's Wayland plugins give their reason
// uncategorised), else the fatal message's first line.
QString ReasonFor(const QString& fatal)
{
    const auto isWarning = [](const HeldMessage& message) {
        return message.Type == QtWarningMsg || message.Type == QtCriticalMsg;
    };
    // (A plugin not found is a note on the way: the platform tried last,
    // after it, has the reason.)
    for (const HeldMessage& message : held)
        if (isWarning(message) && IsAboutThePlatform(message.Category.c_str()) &&
            message.Category != "qt.qpa.plugin")
            return message.Text;
    for (const HeldMessage& message : held)
        if (isWarning(message) && IsAboutThePlatform(message.Category.c_str()))
            return message.Text;
    for (const HeldMessage& message : held)
        if (isWarning(message))
            return message.Text;
    return fatal.section(u'\n', 0, 0);
}

std::string NoDisplayNamed()
{
    const bool named = !qEnvironmentVariableIsEmpty("DISPLAY") ||
                       !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                       qEnvironmentVariableIsSet("WAYLAND_SOCKET");
    return named ? "" : " (no display is named: DISPLAY is not set)";
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    std::unique_lock hold(lock);
    if (starting && type == QtFatalMsg) {
        QString reason = ReasonFor(text).trimmed();
        while (reason.endsWith(u'.'))
            reason.chop(1);
        Say("cannot open its window: " + reason.toStdString() +
            NoDisplayNamed() +
            ". Start it in a desktop session, or on a virtual display: xvfb-run tamrivex");
        std::_Exit(EXIT_FAILURE); // Qt is half made: nothing of it is to be run down
    }
    if (starting && type != QtDebugMsg) {
        held.push_back({type, context.file ? context.file : "",
                        context.function ? context.function : "",
                        context.category ? context.category : "", context.category != nullptr,
                        context.line, text});
        // Where Qt's warnings (or criticals) are fatal, Qt aborts right after
        // this one: it is the reason.
        if (type == QtWarningMsg || type == QtCriticalMsg)
            ExplainAnAbortBy(text.trimmed().toStdString());
        return;
    }
    hold.unlock();
    qtsOwn(type, context, text);
}

} // namespace

// (stdio writes an unbuffered stream's formatted line in one go.)
void Say(std::string_view line)
{
    const std::string printable = Printable(line);
    std::fprintf(stderr, "%s: %s\n", ApplicationName, printable.c_str());
}

void HoldQtStartMessages()
{
    starting = true;
    qtsOwn = qInstallMessageHandler(Handle);
}

void QtHasStarted()
{
    std::vector<HeldMessage> said;
    {
        const std::lock_guard hold(lock);
        starting = false;
        said.swap(held);
        ExplainAnAbortBy("");
    }
    for (const HeldMessage& message : said)
        message.PassTo(qtsOwn);
}

} // namespace tamrivex
