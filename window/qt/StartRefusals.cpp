#include "window/qt/StartRefusals.h"

#include "window/qt/Messages.h"
#include "window/qt/StartUp.h"

#include <QByteArray>
#include <QByteArrayList>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tamrivex {

namespace {

[[noreturn]] void CannotStart(const std::string& line)
{
    Say(line);
    std::exit(EXIT_FAILURE);
}

// The platforms whose window a user can see and close, by the names of
// Qt's plugins for them. Others would show nothing (offscreen, minimal),
// abort (linuxfb) or listen on a port (vnc).
constexpr std::array DesktopPlatforms{"xcb", "wayland", "wayland-egl"};

void RefuseOtherPlatforms(const QByteArrayList& tried)
{
    for (const QByteArray& name : tried)
        if (std::find(DesktopPlatforms.begin(), DesktopPlatforms.end(), name) ==
            DesktopPlatforms.end())
            CannotStart("cannot show its window on the \"" + name.toStdString() +
                        "\" platform (QT_QPA_PLATFORM=" + qgetenv("QT_QPA_PLATFORM").toStdString() +
                        "): it needs a desktop session, X11 or Wayland. Unset QT_QPA_PLATFORM.");
}

// Descriptors Qt takes while it opens the window beyond the three standard
// streams: six on Qt 6.4 and 6.8 alike (the connection, the event
// dispatcher's, plugins and fonts opened in turn), doubled for a desktop's
// theme and input method plugins. With fewer, Qt aborts with no word or a
// plugin is silently left out.
constexpr int FilesTheWindowNeeds = 12;

void RefuseTooFewFiles()
{
    if (!MayOpenFiles(FilesTheWindowNeeds))
        CannotStart("cannot open its window: the limit on open files (ulimit -n) leaves fewer "
                    "than " +
                    std::to_string(FilesTheWindowNeeds) +
                    " for the connection to the display, Qt's plugins and the fonts.");
}

// The scales at which the window is still one to read: at 0.25 its text is
// a few pixels tall, at 8 its 419 px client area is 3352 px wide, with its
// frame as much as a 4K screen holds. At 0, nan, inf or 1e9 Qt's geometry is
// no size at all, and the window never shows. Qt takes any number it can
// read; what it cannot read, it ignores.
constexpr double MinimumScale = 0.25;
constexpr double MaximumScale = 8;
static_assert(MinimumScale > 0 && MinimumScale < 1 && MaximumScale > 1);

bool IsUsableScale(const QByteArray& factor)
{
    bool isNumber = false;
    const double scale = factor.toDouble(&isNumber);
    return !isNumber || (std::isfinite(scale) && scale >= MinimumScale && scale <= MaximumScale);
}

// QT_SCALE_FACTOR, and each screen's in QT_SCREEN_SCALE_FACTORS ("2;1.5",
// or "NAME=2;...").
void RefuseUnusableScales()
{
    QByteArray named;
    if (!IsUsableScale(qgetenv("QT_SCALE_FACTOR")))
        named = "QT_SCALE_FACTOR";
    for (const QByteArray& screen : qgetenv("QT_SCREEN_SCALE_FACTORS").split(';'))
        if (!IsUsableScale(screen.mid(screen.indexOf('=') + 1)))
            named = "QT_SCREEN_SCALE_FACTORS";
    if (!named.isEmpty())
        CannotStart("cannot draw its window at the scale " + named.toStdString() + "=" +
                    qgetenv(named.constData()).toStdString() + ": give one from " +
                    QByteArray::number(MinimumScale).toStdString() + " to " +
                    QByteArray::number(MaximumScale).toStdString() + ", or unset " +
                    named.toStdString() + ".");
}

// libxcb reads the screen of DISPLAY (":0.SCREEN") as a long and keeps it in
// an int: past INT_MAX or negative, Qt 6.4 and 6.8 index their screens with
// it and crash. A screen in range that the server lacks, Qt reports itself.
void RefuseScreenPastInt(const QByteArrayList& tried)
{
    if (!tried.contains("xcb"))
        return;
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype dot = display.lastIndexOf('.');
    if (dot < 0 || dot < display.lastIndexOf(':'))
        return;
    const QByteArray screen = display.mid(dot + 1).trimmed(); // (as strtoul skips it)
    const QByteArray digits = screen.startsWith('-') || screen.startsWith('+') ? screen.mid(1) : screen;
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), [](char c) {
            return c >= '0' && c <= '9';
        }))
        return; // not a number: libxcb refuses the name, and Qt says so
    bool fits = false;
    const qlonglong number = screen.toLongLong(&fits);
    if (!fits || number < 0 || number > INT_MAX)
        CannotStart("cannot open its window: the display " + display.toStdString() +
                    " has no screen " + screen.toStdString() + ".");
}

} // namespace

void RefuseWhatQtCannotShow()
{
    const QByteArrayList tried = PlatformsQtTries();
    RefuseOtherPlatforms(tried);
    RefuseTooFewFiles();
    RefuseUnusableScales();
    RefuseScreenPastInt(tried);
}

} // namespace tamrivex
