#include "window/qt/Form1.h"

#include "window/qt/Conversions.h"
#include "window/qt/FormAccessibility.h"
#include "window/qt/QtColours.h"
#include "window/qt/WrappedLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

namespace tamrivex {

// A fixed-size window: it can be moved, minimised and closed; it offers no
// maximise, in its title-bar hints (Motif) and its size hints alike.
Form1::Form1(Clock clock)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      clock_(std::move(clock))
{
    // Before anything asks assistive tools' view of the window, which is then kept.
    InstallFormAccessibility();
    setObjectName(QLatin1StringView(form::Form1.Name));
    setWindowTitle(QLatin1StringView(form::Form1.Title));
    setAccessibleName(windowTitle());
    // The client area's place and size; Qt puts the frame around it.
    setGeometry(ToQRect(form::Form1.ClientArea.Pixels()));
    setFixedSize(size());

    static_assert(form::ChildOrder[0] == &form::Label2 && form::ChildOrder[1] == &form::Label1);
    label2_ = new WrappedLabel(form::Label2, this);
    label1_ = new WrappedLabel(form::Label1, this);
    static_assert(form::Label1.TabIndex < form::Label2.TabIndex);
    // Qt links only focusable widgets into the tab order, and Qt 6.4 leaves a
    // pair in reverse creation order alone unless the chain is anchored at
    // the window: link all three, then take the focus away again.
    const QWidgetList chain{this, label1_, label2_};
    for (QWidget* widget : chain)
        widget->setFocusPolicy(Qt::TabFocus);
    setTabOrder(this, label1_);
    setTabOrder(label1_, label2_);
    for (QWidget* widget : chain)
        widget->setFocusPolicy(Qt::NoFocus);

    QCoreApplication::instance()->installEventFilter(this);
}

void Form1::setVisible(bool visible)
{
    if (visible && !loaded_) {
        loaded_ = Load();
        if (!loaded_)
            return; // no reading: nothing to show
    }
    QWidget::setVisible(visible);
}

bool Form1::Load()
{
    const std::optional<ClockFields> clock = clock_();
    if (!clock)
        return false;
    const Reading reading = ComputeReading(*clock);
    label1_->setText(ToQString(reading.VerdictText));
    label2_->setText(ToQString(reading.AttributeText));
    // Read out when the window appears: the window's description.
    setAccessibleDescription(FortuneText());
    return true;
}

QString Form1::FortuneText() const
{
    return label1_->text() + QLatin1Char('\n') + label2_->text();
}

void Form1::CopyFortune() const { QGuiApplication::clipboard()->setText(FortuneText()); }

// Qt tells the application, not a widget with a palette or font of its own,
// that the scheme or the desktop's font changed. Colours and fonts are
// looked up when drawn: drawing again follows them.
bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() &&
        (event->type() == QEvent::ApplicationPaletteChange ||
         event->type() == QEvent::ApplicationFontChange)) {
        update();
        label1_->update();
        label2_->update();
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), ResolveColour(form::Form1.BackColour, QApplication::palette()));
}

void Form1::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy))
        CopyFortune();
    else
        QWidget::keyPressEvent(event);
}

// A maximise button that a window manager or Qt's own Wayland decoration
// draws all the same does nothing: the state is refused, the size never was.
void Form1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
    QWidget::changeEvent(event);
}

// Made when asked for, so start-up pays nothing for it.
void Form1::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QStringLiteral("コピー"), this, &Form1::CopyFortune);
    menu.exec(event->globalPos());
}

} // namespace tamrivex
