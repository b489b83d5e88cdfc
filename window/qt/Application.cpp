#include "window/qt/Application.h"

#include "window/AppIdentity.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QLocale>
#include <QStringList>

#include "resources/icons/tamrivex-16.xpm"
#include "resources/icons/tamrivex-32.xpm"

#include <cstdio>
#include <cstdlib>
#include <vector>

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
    // Japanese-only families first, so Han characters take Japanese forms in
    // every locale; the size stays the desktop's.
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("IPAexGothic"), QStringLiteral("IPAGothic"),
                      QStringLiteral("Noto Sans CJK JP")});
    QApplication::setFont(font);

    // XPM, compiled in: reading a PNG file, Qt would first load every image
    // format plugin it has, to ask each whether it knows the file.
    QIcon icon;
    icon.addPixmap(QPixmap(tamrivex_16));
    icon.addPixmap(QPixmap(tamrivex_32));
    QApplication::setWindowIcon(icon);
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

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "%s: cannot open its window: no display reachable (DISPLAY=%s). "
                     "Start it in a desktop session, or on a virtual display: xvfb-run tamrivex\n",
                     ApplicationName, display ? display : "not set");
        std::_Exit(EXIT_FAILURE);
    }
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
