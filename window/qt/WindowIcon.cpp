#include "window/qt/WindowIcon.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "resources/icons/tamrivex-16.xpm"
#include "resources/icons/tamrivex-32.xpm"

namespace tamrivex {

// XPM, compiled in, for the window's first moments: reading a PNG file,
// Qt would first look through every image format plugin it has, to ask
// each whether it knows the file. The full set follows the first paint.
void UseCompiledInIcon()
{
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

// Sets the full set once the window is first painted (the moment the user
// can first see it) and the event loop is free again.
class AfterFirstPaint : public QObject {
public:
    explicit AfterFirstPaint(QWidget& window) : QObject(&window)
    {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            deleteLater();
            QTimer::singleShot(0, &UseFullIconSet);
        }
        return false;
    }
};

} // namespace

void UseFullIconSetAfterFirstPaint(QWidget& window) { new AfterFirstPaint(window); }

} // namespace tamrivex
