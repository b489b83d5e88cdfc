#include "window/qt/Form1.h"

#include "window/qt/Conversions.h"
#include "window/qt/QtColours.h"
#include "window/qt/WrappedLabel.h"

#include <QApplication>
#include <QEvent>

namespace tamrivex {

namespace {

WrappedLabel* CreateLabel(const form::LabelDescription& description, QWidget* parent)
{
    auto* label = new WrappedLabel(ToQString(description.CreationText), parent);
    label->setObjectName(QLatin1StringView(description.Name));
    label->setGeometry(ToQRect(description.Bounds.Pixels()));
    label->setFixedSize(label->size());
    label->setAutoFillBackground(true);
    return label;
}

void ApplyLabelColours(QWidget* label, const form::LabelDescription& description,
                       const QPalette& scheme)
{
    const form::Rgb text = form::LabelTextColour(
        description, [&](form::ColourValue value) { return ToRgb(ResolveColour(value, scheme)); },
        ToRgb(scheme.color(QPalette::Active, QPalette::WindowText)));
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, ResolveColour(description.BackColour, scheme));
    palette.setColor(QPalette::WindowText, ToQColor(text));
    label->setPalette(palette);
}

} // namespace

// A fixed-size window: it can be moved, minimised and closed, not resized.
Form1::Form1(Clock clock)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      clock_(std::move(clock))
{
    setObjectName(QLatin1StringView(form::Form1.Name));
    setWindowTitle(QLatin1StringView(form::Form1.Title));
    setAccessibleName(windowTitle());
    // The client area's place and size; Qt puts the frame around it.
    setGeometry(ToQRect(form::Form1.ClientArea.Pixels()));
    setFixedSize(size());
    setAutoFillBackground(true);

    static_assert(form::ChildOrder[0] == &form::Label2 && form::ChildOrder[1] == &form::Label1);
    label2_ = CreateLabel(form::Label2, this);
    label1_ = CreateLabel(form::Label1, this);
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

    ApplyColours();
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
    return true;
}

// Qt tells the application, not a widget with a palette of its own, that the
// scheme changed.
bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        ApplyColours();
    return QWidget::eventFilter(watched, event);
}

// Colours come from the application's scheme, never from the palettes set
// here, so a scheme change while open is followed.
void Form1::ApplyColours()
{
    const QPalette scheme = QApplication::palette();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ResolveColour(form::Form1.BackColour, scheme));
    palette.setColor(QPalette::WindowText, ResolveColour(form::Form1.ForeColour, scheme));
    setPalette(palette);
    ApplyLabelColours(label1_, form::Label1, scheme);
    ApplyLabelColours(label2_, form::Label2, scheme);
}

} // namespace tamrivex
