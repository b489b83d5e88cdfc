/*
 * Hands the program's constant identity to Qt's static setters, which need no application object.
 */
#include "window/qt/Identity.h"

#include "window/AppIdentity.h"

#include <QGuiApplication>
#include <QLocale>

namespace tamrivex {

void ConfigureIdentity()
{
    QCoreApplication::setApplicationName(QLatin1StringView(ApplicationName));
    QCoreApplication::setApplicationVersion(QLatin1StringView(VersionText));
    QGuiApplication::setDesktopFileName(QLatin1StringView(ApplicationId));
    // Default-constructed QLocale objects follow this, not the user's environment.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}

} // namespace tamrivex
