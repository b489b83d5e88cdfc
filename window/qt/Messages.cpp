#include "window/qt/Messages.h"

#include "window/AppIdentity.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace tamrivex {

namespace {

void Append(std::string& out, std::string_view line)
{
    out.append(ApplicationName).append(": ").append(line).append("\n");
}

// Stateless, so Qt's threads may call it at once; one write per message
// keeps each message's lines together.
void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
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
    std::fprintf(stderr, "%s: %.*s\n", ApplicationName, int(line.size()), line.data());
}

void SayQtMessages() { qInstallMessageHandler(PassOn); }

} // namespace tamrivex
