#include "window/qt/WrappedLabel.h"

#include "window/GrownLeading.h"
#include "window/LineInk.h"

#include "window/qt/Conversions.h"
#include "window/qt/JapaneseFont.h"
#include "window/qt/QtColours.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <climits>

namespace tamrivex {

// The description is kept by reference and read again for the colours, so it must outlive the
// label.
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
    // (A hidden widget's resize event waits until it is shown.)
    if (inset != inset_ || box.size() != size())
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

// The shared layout rule for a text in this box and font, measured em;
// squeeze is set to how much closer a comma stands to a bracket in it.
template <typename Measure, typename Emit>
bool LayOut(const QString& text, QSize box, int inset, int side, Measure measure, form::FontEm em,
            int& squeeze, Emit emit)
{
    squeeze = form::PairSqueeze(em);
    return form::LayOutText(ToUtf16View(text), box.width(), box.height(), em, inset, side, measure,
                            emit);
}

} // namespace

// The advances of the text's parts in a font, each shaped once for the
// font and text the form tries: the fit, the margins, the ink's edge and
// the paint lay the same text out again and again. Parts of the text are
// known by where they start and how long they are; any other is measured.
std::function<double(std::u16string_view)>
WrappedLabel::MeasureOf(const QFont& font, const QFontMetricsF& metrics) const
{
    if (!advances_ || advances_->Font != font || advances_->Text != text())
        advances_.emplace(Advances{font, text(), {}});
    Advances* known = &*advances_;
    return [known, &metrics](std::u16string_view part) {
        const std::u16string_view whole = ToUtf16View(known->Text);
        if (part.data() < whole.data() || part.data() + part.size() > whole.data() + whole.size())
            return metrics.horizontalAdvance(ToQString(part));
        const quint64 key = quint64(part.data() - whole.data()) << 32 | quint64(part.size());
        const auto found = known->Known.constFind(key);
        if (found != known->Known.cend())
            return *found;
        return *known->Known.insert(key, metrics.horizontalAdvance(ToQString(part)));
    };
}

// The text's ink in a font, measured once for the font and text the form
// tries (the fit asks again and again, and each is a drawing).
form::FontEm WrappedLabel::WholeEmIn(const QFont& font) const
{
    if (!whole_ || whole_->Font != font || whole_->Text != text())
        whole_.emplace(MeasuredEm{font, text(), QSize(), 0, EmOf(font, text())});
    return whole_->Em;
}

// The font's measure for the text in this box: with the ink of the lines
// that meet, where the whole text's ink would keep it from showing whole.
form::FontEm WrappedLabel::EmIn(const QFont& font, QSize box, const QFontMetricsF& metrics) const
{
    if (set_ && set_->Font == font && set_->Text == text() && set_->Box == box &&
        set_->Inset == inset_)
        return set_->Em;
    const form::FontEm em = form::WithInkOfLinesThatMeet(
        ToUtf16View(text()), box.width(), box.height(), inset_, WholeEmIn(font),
        MeasureOf(font, metrics),
        [&](std::u16string_view line) { return InkOf(font, ToQString(line)); });
    set_.emplace(MeasuredEm{font, text(), box, inset_, em});
    return em;
}

int WrappedLabel::SideMarginIn(const QFont& font, int taller) const
{
    const QFontMetricsF metrics(font);
    const QSize box = size() + QSize(0, taller);
    return form::SideMarginFor(ToUtf16View(text()), box.width(), box.height(),
                               EmIn(font, box, metrics), inset_, MeasureOf(font, metrics));
}

int WrappedLabel::TightestPitch(const QFont& font) const
{
    return form::TightestPitch(WholeEmIn(font));
}

int WrappedLabel::LeadingToGrow(const QFont& font, int taller) const
{
    const QSize box = size() + QSize(0, taller);
    const Layout layout = LayOutIn(font, box, 0);
    const QFontMetricsF metrics(font);
    return form::LeadingToGrow(int(layout.Lines.size()), box.height(), inset_,
                               EmIn(font, box, metrics));
}

void WrappedLabel::SetSideMargin(int side)
{
    if (side != side_)
        layout_.reset();
    side_ = side;
}

int WrappedLabel::InkIndent() const
{
    int indent = INT_MAX;
    for (const DrawnLine& line : VisibleLayout().Lines)
        if (!line.Text.isEmpty())
            indent = std::min(indent, InkIndentOf(font(), line.Text.left(1)));
    return indent == INT_MAX ? 0 : indent;
}

void WrappedLabel::SetInkShift(int shift)
{
    if (shift != shift_)
        layout_.reset();
    shift_ = shift;
}

WrappedLabel::Layout WrappedLabel::LayOutIn(const QFont& font, QSize box, int side, int shift) const
{
    Layout layout;
    const QFontMetricsF metrics(font);
    layout.Elided = !LayOut(text(), box, inset_, side, MeasureOf(font, metrics),
                            EmIn(font, box, metrics), layout.Squeeze,
                            [&](std::u16string_view line, bool ellipsis, int left, int baseline) {
                                QString drawn = ToQString(line);
                                if (ellipsis)
                                    drawn += QChar(form::Ellipsis);
                                layout.Lines.append({drawn, left - shift, baseline});
                            });
    return layout;
}

const WrappedLabel::Layout& WrappedLabel::VisibleLayout() const
{
    if (layout_)
        return *layout_;
    if (tried_ && tried_->Font == font() && tried_->Box == size() && tried_->Inset == inset_ &&
        side_ == 0 && shift_ == 0 && tried_->Text == text())
        return layout_.emplace(tried_->Lines);
    return layout_.emplace(LayOutIn(font(), size(), side_, shift_));
}

// Tried flush: the side margin is the form's, chosen once the size is.
bool WrappedLabel::FitsWhole(const QFont& font, int taller) const
{
    const QSize box = size() + QSize(0, taller);
    const Tried& tried = tried_.emplace(Tried{font, box, inset_, text(), LayOutIn(font, box, 0)});
    return !tried.Lines.Elided;
}

const WrappedLabel::Colours& WrappedLabel::CurrentColours() const
{
    const QPalette scheme = QApplication::palette();
    // The palette is fetched at each call, and its key alone decides whether the cached colours
    // still hold.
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
    // The test is on the label's own text, even while a notice is drawn in its place.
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
