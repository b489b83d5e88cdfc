#include "window/qt/Messages.h"

#include "window/AppIdentity.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace tamrivex {

namespace {

QtMessageHandler qtsOwn = nullptr;

// Qt's last word before it aborts, the same in Qt 6.4 and 6.8; the reasons
// (libxcb's, libwayland's) come before it, in Qt's own lines.
constexpr char NoPlatformStarted[] = "no Qt platform plugin could be initialized";

void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    qtsOwn(type, context, text);
    if (type == QtFatalMsg && text.contains(QLatin1StringView(NoPlatformStarted))) {
        Say("cannot open its window: it needs a desktop session (X11 or Wayland). Start it in "
            "one, or on a virtual display: xvfb-run tamrivex");
        _exit(EXIT_FAILURE); // Qt is half made: nothing of it is to be run down
    }
}

} // namespace

// (stdio writes an unbuffered stream's formatted line in one go.)
void Say(std::string_view line)
{
    std::fprintf(stderr, "%s: %.*s\n", ApplicationName, int(line.size()), line.data());
}

void AdviseWhereNoWindowCanOpen()
{
    // (Qt gives its own default handler back where none was installed.)
    qtsOwn = qInstallMessageHandler(PassOn);
}

} // namespace tamrivex
