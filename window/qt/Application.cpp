#include "window/qt/Application.h"

#include "window/AppIdentity.h"
#include "window/qt/FormAccessibility.h"
#include "window/qt/Messages.h"
#include "window/qt/StartUp.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLocale>
#include <QPixmap>

#include "resources/icons/tamrivex-16.xpm"
#include "resources/icons/tamrivex-32.xpm"

#include <clocale>

namespace tamrivex {

void ConfigureIdentity()
{
    QCoreApplication::setApplicationName(QLatin1StringView(ApplicationName));
    QCoreApplication::setApplicationVersion(QLatin1StringView(VersionText));
    QGuiApplication::setDesktopFileName(QLatin1StringView(ApplicationId));
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}

void ConfigureApplication()
{
    InstallFormAccessibility();

    // HarfBuzz shapes text in the language that LC_CTYPE names, which Qt has
    // just set from the environment: under a Chinese locale a font with
    // regional forms (Noto Sans CJK JP) would draw Han characters the Chinese
    // way. The texts are Japanese and nothing here reads typed text, so
    // characters are classified by the neutral UTF-8 locale instead.
    std::setlocale(LC_CTYPE, "C.UTF-8");

    // XPM, compiled in: reading a PNG file, Qt would first load every image
    // format plugin it has, to ask each whether it knows the file.
    QIcon icon;
    icon.addPixmap(QPixmap(tamrivex_16));
    icon.addPixmap(QPixmap(tamrivex_32));
    QApplication::setWindowIcon(icon);
}

// Without any font that has Japanese glyphs the texts cannot be read; say
// what to install, and open the window all the same. Where fontconfig could
// read no font at all, or the process may open no more files, installing
// fonts would not help: that is said instead.
bool WarnWithoutJapaneseFont()
{
    if (!QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
        return true;
    if (AtTheFileLimit()) {
        Say("the program may open no more files (ulimit -n), not even its fonts, so the fortune "
            "cannot be read.");
    } else if (!QFontDatabase::families().isEmpty()) {
        Say("fontconfig finds no font with Japanese characters, so the fortune cannot be read. "
            "Install fonts-ipaexfont-gothic or fonts-noto-cjk; where one is, its cache may be "
            "stale: fc-cache -f.");
        Say("日本語のフォントが見つからないため、運勢を表示できません。"
            "fonts-ipaexfont-gothic か fonts-noto-cjk を入れてください。");
    }
    return false;
}

} // namespace tamrivex
