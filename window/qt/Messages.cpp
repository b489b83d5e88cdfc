#include "window/qt/Messages.h"

#include "window/AppIdentity.h"
#include "window/qt/Printable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace tamrivex {

namespace {

std::atomic<bool> leaveOutRuntimeFolder{false};

void Append(std::string& out, std::string_view line)
{
    out.append(ApplicationName).append(": ").append(Printable(line)).append("\n");
}

bool IsAboutRuntimeFolder(const QString& message)
{
    return message.startsWith(u"QStandardPaths: ") &&
           (message.contains(u"runtime directory") || message.contains(u"XDG_RUNTIME_DIR"));
}

// Stateless, so Qt's threads may call it at once; one write per message
// keeps each message's lines together.
void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (leaveOutRuntimeFolder && type != QtFatalMsg && IsAboutRuntimeFolder(message))
        return;
    std::string out;
    for (const QString& line : qFormatLogMessage(type, context, message).split(u'\n'))
        if (!line.trimmed().isEmpty())
            Append(out, line.toLocal8Bit().toStdString());
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, out.data(), out.size());
}

} // namespace

// (stdio writes an unbuffered stream's formatted line in one go.)
void Say(std::string_view line)
{
    const std::string printable = Printable(line);
    std::fprintf(stderr, "%s: %s\n", ApplicationName, printable.c_str());
}

void SayQtMessages() { qInstallMessageHandler(PassOn); }

void LeaveOutRuntimeFolderLines(bool leaveOut) { leaveOutRuntimeFolder = leaveOut; }

} // namespace tamrivex
