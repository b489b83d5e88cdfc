#pragma once

#include "window/FormDescription.h"
#include "window/TextLayout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QList>

#include <functional>
#include <optional>
#include <string_view>

namespace tamrivex {

// One of the window's labels: a fixed box whose text is set in its font (the
// window chooses it) by the shared layout rule and drawn in the colours of
// the application's scheme, whatever a theme has done to widget palettes.
// Lines and colours are worked out once per change and painted from then on.
// text() and what assistive tools read stay whole; where the box shows less,
// hovering it shows the whole text.
class WrappedLabel : public QLabel {
    Q_OBJECT

public:
    struct DrawnLine {
        QString Text; // with "…" where the text is cut
        int Left;     // from the box's left
        int Baseline; // from the box's top
    };
    struct Layout {
        QList<DrawnLine> Lines;
        bool Elided = false;
        int Squeeze = 0; // how much closer a comma stands to a bracket (form::PairSqueeze)
    };

    WrappedLabel(const form::LabelDescription& description, QWidget* parent);

    // The label's fixed box, within the window, at the form's layout DPI,
    // and the margin its text keeps where the box has room (form::Inset).
    void SetBox(const QRect& box, int inset);
    // The margin at the sides that this label's text keeps its lines with
    // in this font (form::SideMarginFor), and the one the form gives all
    // its labels, so that they share a left edge.
    int SideMarginIn(const QFont& font, int taller = 0) const;
    void SetSideMargin(int side);
    // Where its lines' ink starts, in its font: the least of their first
    // characters' indents (InkIndentOf). The form moves the text of a label
    // whose ink starts further in left by shift pixels, so that the labels'
    // ink shares one edge.
    int InkIndent() const;
    void SetInkShift(int shift);
    // The text, laid out anew. (QLabel::setText tells nobody it changed.)
    void SetText(const QString& text);
    // Draws this notice, word-wrapped in the window's own face, in place of
    // the text, which stays the label's for assistive tools and the clipboard.
    void ShowInstead(const QString& notice);

    // The lines as painted, for the current text, font and size.
    const Layout& VisibleLayout() const;
    // Whether the whole text would show in this font, in the box made
    // taller by that many pixels; and how far apart its lines are at the
    // least in it (what a line more takes).
    bool FitsWhole(const QFont& font, int taller = 0) const;
    int TightestPitch(const QFont& font) const;
    // How much more than taller its box would take for its lines to be
    // set as far apart as a box with room sets them (form::LeadingToGrow).
    int LeadingToGrow(const QFont& font, int taller) const;
    QColor BackColour() const;
    QColor TextColour() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Colours {
        qint64 Scheme; // the application palette's cacheKey(), new with every change
        QColor Back;
        QColor Text;
    };
    const Colours& CurrentColours() const;
    Layout LayOutIn(const QFont& font, QSize box, int side, int shift = 0) const;

    // The last font tried for fit: the window sets the one that fits, so
    // the first paint finds its lines laid out (at start-up, half the work).
    struct Tried {
        QFont Font;
        QSize Box;
        int Inset;
        QString Text;
        Layout Lines;
    };

    // What the text's measure was last worked out for: its whole ink in a
    // font, and the measure it is set with in a box.
    struct MeasuredEm {
        QFont Font;
        QString Text;
        QSize Box;
        int Inset;
        form::FontEm Em;
    };
    struct Advances {
        QFont Font;
        QString Text;
        QHash<quint64, double> Known; // by where a part starts, and its length
    };
    std::function<double(std::u16string_view)> MeasureOf(const QFont& font,
                                                         const QFontMetricsF& metrics) const;
    form::FontEm WholeEmIn(const QFont& font) const;
    form::FontEm EmIn(const QFont& font, QSize box, const QFontMetricsF& metrics) const;

    const form::LabelDescription& description_;
    int inset_ = 0;
    int side_ = 0;
    int shift_ = 0;
    mutable std::optional<Tried> tried_;
    mutable std::optional<Layout> layout_;
    QString notice_;
    mutable std::optional<Colours> colours_;
    mutable std::optional<Advances> advances_;
    mutable std::optional<MeasuredEm> whole_;
    mutable std::optional<MeasuredEm> set_;
};

} // namespace tamrivex
