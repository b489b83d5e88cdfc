#pragma once

#include <QLabel>
#include <QStringList>

namespace tamrivex {

// A label in a fixed box that wraps Japanese text by the Unicode line-breaking
// rules and draws only lines that fit whole. When the text does not fit, the
// last line drawn ends in "…"; text() and what assistive tools read stay whole.
class WrappedLabel : public QLabel {
public:
    struct DrawnLine {
        QString Text;
        qreal Baseline;
    };
    struct Layout {
        QList<DrawnLine> Lines;
        bool Elided = false;
    };

    using QLabel::QLabel;

    // The lines as painted, for the current text, font and size.
    Layout VisibleLayout() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tamrivex
