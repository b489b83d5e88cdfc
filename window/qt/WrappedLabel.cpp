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
    SetBox(ToQRect(description.Bounds.Pixels()), form::Inset(96));
}

void WrappedLabel::SetText(const QString& text)
{
    setText(text);
    layout_.reset();
    update();
}

void WrappedLabel::ShowInstead(const QString& notice)
{
    notice_ = notice;
    update();
}

void WrappedLabel::SetBox(const QRect& box, int inset)
{
    if (inset != inset_)
        layout_.reset();
    inset_ = inset;
    setFixedSize(box.size());
    move(box.topLeft());
}

namespace {

// A part of a text's advance in the font, as it is drawn.
auto MeasureIn(const QFontMetricsF& metrics)
{
    return
        [&metrics](std::u16string_view part) { return metrics.horizontalAdvance(ToQString(part)); };
}

// The shared layout rule for a text in this box and font; squeeze is set to
// how much closer a comma stands to a bracket in it.
template <typename Emit>
bool LayOut(const QString& text, QSize box, int inset, const QFont& font, int& squeeze, Emit emit)
{
    const QFontMetricsF metrics(font);
    const form::FontEm em = EmOf(font, text);
    squeeze = form::PairSqueeze(em);
    return form::LayOutText(ToUtf16View(text), box.width(), box.height(), em, inset,
                            MeasureIn(metrics), emit);
}

} // namespace

WrappedLabel::Layout WrappedLabel::LayOutIn(const QFont& font) const
{
    Layout layout;
    layout.Elided = !LayOut(text(), size(), inset_, font, layout.Squeeze,
                            [&](std::u16string_view line, bool ellipsis, int left, int baseline) {
                                QString drawn = ToQString(line);
                                if (ellipsis)
                                    drawn += QChar(form::Ellipsis);
                                layout.Lines.append({drawn, left, baseline});
                            });
    return layout;
}

const WrappedLabel::Layout& WrappedLabel::VisibleLayout() const
{
    if (layout_)
        return *layout_;
    if (tried_ && tried_->Font == font() && tried_->Box == size() && tried_->Inset == inset_ &&
        tried_->Text == text())
        return layout_.emplace(tried_->Lines);
    return layout_.emplace(LayOutIn(font()));
}

bool WrappedLabel::FitsWhole(const QFont& font) const
{
    const Tried& tried = tried_.emplace(Tried{font, size(), inset_, text(), LayOutIn(font)});
    return !tried.Lines.Elided;
}

const WrappedLabel::Colours& WrappedLabel::CurrentColours() const
{
    const QPalette scheme = QApplication::palette();
    if (colours_ && colours_->Scheme == scheme.cacheKey())
        return *colours_;
    const QColor text = ToQColor(form::LabelTextColour(
        description_, [&](form::ColourValue value) { return ToRgb(ResolveColour(value, scheme)); },
        ToRgb(scheme.color(QPalette::Active, QPalette::WindowText))));
    return colours_.emplace(
        Colours{scheme.cacheKey(), ResolveColour(description_.BackColour, scheme), text});
}

QColor WrappedLabel::BackColour() const { return CurrentColours().Back; }
QColor WrappedLabel::TextColour() const { return CurrentColours().Text; }

void WrappedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), BackColour());
    painter.setClipRect(rect()); // a line taller than the box is cut at its edge
    painter.setPen(TextColour());
    if (!notice_.isEmpty()) {
        painter.setFont(parentWidget()->font());
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, notice_);
        return;
    }
    painter.setFont(font());
    // In runs, so that a bracket after a comma stands where the layout measured it.
    const QFontMetricsF metrics(font());
    const Layout& layout = VisibleLayout();
    for (const DrawnLine& line : layout.Lines)
        form::ForEachRun(ToUtf16View(line.Text), layout.Squeeze, MeasureIn(metrics),
                         [&](std::u16string_view run, double x) {
                             painter.drawText(QPointF(line.Left + x, line.Baseline),
                                              ToQString(run));
                         });
}

// A new font or size lays the text out again. Only a cut text needs the rest
// shown when hovered.
bool WrappedLabel::event(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::Resize)
        layout_.reset();
    if (event->type() != QEvent::ToolTip)
        return QLabel::event(event);
    if (VisibleLayout().Elided) {
        // The label's own face: a theme's may have no Japanese, or Chinese forms.
        QToolTip::setFont(font());
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    } else {
        QToolTip::hideText();
    }
    return true;
}

} // namespace tamrivex
