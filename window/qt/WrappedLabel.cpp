#include "window/qt/WrappedLabel.h"

#include "window/qt/Conversions.h"
#include "window/qt/JapaneseFont.h"
#include "window/qt/QtColours.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace tamrivex {

WrappedLabel::WrappedLabel(const form::LabelDescription& description, QWidget* parent)
    : QLabel(ToQString(description.CreationText), parent), description_(description)
{
    setObjectName(QLatin1StringView(description.Name));
    setGeometry(ToQRect(description.Bounds.Pixels()));
    setFixedSize(size());
}

namespace {

// The shared layout rule for a text in this box and font.
template <typename Emit>
bool LayOut(const QString& text, QSize box, const QFont& font, Emit emit)
{
    const QFontMetricsF metrics(font);
    const auto measure = [&](std::u16string_view part) {
        return metrics.horizontalAdvance(ToQString(part));
    };
    return form::LayOutText(ToUtf16View(text), box.width(), box.height(), EmOf(font), measure, emit);
}

} // namespace

WrappedLabel::Layout WrappedLabel::VisibleLayout() const
{
    Layout layout;
    layout.Elided = !LayOut(text(), size(), font(),
                            [&](std::u16string_view line, bool ellipsis, int baseline) {
                                QString drawn = ToQString(line);
                                if (ellipsis)
                                    drawn += QChar(form::Ellipsis);
                                layout.Lines.append({drawn, baseline});
                            });
    return layout;
}

bool WrappedLabel::FitsWhole(const QFont& font) const
{
    return LayOut(text(), size(), font, [](std::u16string_view, bool, int) {});
}

QColor WrappedLabel::BackColour() const
{
    return ResolveColour(description_.BackColour, QApplication::palette());
}

QColor WrappedLabel::TextColour() const
{
    const QPalette scheme = QApplication::palette();
    return ToQColor(form::LabelTextColour(
        description_, [&](form::ColourValue value) { return ToRgb(ResolveColour(value, scheme)); },
        ToRgb(scheme.color(QPalette::Active, QPalette::WindowText))));
}

void WrappedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), BackColour());
    painter.setClipRect(rect()); // a line taller than the box is cut at its edge
    painter.setPen(TextColour());
    painter.setFont(font());
    for (const DrawnLine& line : VisibleLayout().Lines)
        painter.drawText(QPointF(0, line.Baseline), line.Text);
}

// Only a cut text needs the rest shown.
bool WrappedLabel::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QLabel::event(event);
    if (VisibleLayout().Elided) {
        QToolTip::setFont(font()); // the label's own face: a theme's may have no Japanese, or Chinese forms
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    } else {
        QToolTip::hideText();
    }
    return true;
}

} // namespace tamrivex
