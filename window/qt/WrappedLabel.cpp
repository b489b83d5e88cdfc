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

WrappedLabel::Layout WrappedLabel::VisibleLayout() const
{
    const QFont font = JapaneseFont(this->font());
    const QFontMetricsF metrics(font);
    const QString content = text();
    const auto* data = reinterpret_cast<const char16_t*>(content.utf16());
    const std::u16string_view whole(data, size_t(content.size()));
    const auto measure = [&](std::u16string_view part) {
        return metrics.horizontalAdvance(QString::fromUtf16(part.data(), qsizetype(part.size())));
    };
    Layout layout;
    layout.Elided = !form::LayOutText(
        whole, width(), height(), EmOf(font), measure,
        [&](std::u16string_view line, bool ellipsis, int baseline) {
            QString drawn = QString::fromUtf16(line.data(), qsizetype(line.size()));
            if (ellipsis)
                drawn += QChar(0x2026);
            layout.Lines.append({drawn, baseline});
        });
    return layout;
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
    painter.setFont(JapaneseFont(font()));
    for (const DrawnLine& line : VisibleLayout().Lines)
        painter.drawText(QPointF(0, line.Baseline), line.Text);
}

// Only a cut text needs the rest shown.
bool WrappedLabel::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QLabel::event(event);
    if (VisibleLayout().Elided)
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    else
        QToolTip::hideText();
    return true;
}

} // namespace tamrivex
