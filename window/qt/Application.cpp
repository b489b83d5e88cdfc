#include "window/qt/Application.h"

#include "window/AppIdentity.h"
#include "window/qt/FirstPaint.h"
#include "window/qt/FormAccessibility.h"
#include "window/qt/Messages.h"
#include "window/qt/StartUp.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>
#include <QLocale>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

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

    // XPM, compiled in, for the window's first moments: reading a PNG file,
    // Qt would first look through every image format plugin it has, to ask
    // each whether it knows the file. The full set follows the first paint.
    QIcon icon;
    icon.addPixmap(QPixmap(tamrivex_16));
    icon.addPixmap(QPixmap(tamrivex_32));
    QApplication::setWindowIcon(icon);
}

namespace {

// One PNG, read by Qt's own PNG reader: with the format named and guessing
// off, Qt loads no image format plugin to ask it about the file.
QImage ReadPng(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// Every size the package installs (16 to 256 px), compiled in
// (resources/CMakeLists.txt): the program reads no files of its own, and a
// build that is not installed has the same icon.
QIcon FullIconSet()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(
            QPixmap::fromImage(ReadPng(QStringLiteral(":/icons/tamrivex-%1.png").arg(size))));
    return icon;
}

void UseFullIconSet() { QApplication::setWindowIcon(FullIconSet()); }

} // namespace

// Read once the event loop is free again after the first paint.
void UseFullIconSetAfterFirstPaint(QWidget& window)
{
    AtFirstPaint(window, [] { QTimer::singleShot(0, &UseFullIconSet); });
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
            "fonts-ipaexfont-gothic か fonts-noto-cjk を入れてください。"
            "入っている場合は、キャッシュが古いのかもしれません（fc-cache -f）。");
    }
    return false;
}

} // namespace tamrivex
