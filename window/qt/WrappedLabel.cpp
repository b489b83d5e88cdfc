#include "window/qt/WrappedLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace tamrivex {

WrappedLabel::Layout WrappedLabel::VisibleLayout() const
{
    const QString content = text();
    const qreal width = contentsRect().width();
    const qreal height = contentsRect().height();

    QTextLayout textLayout(content, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    textLayout.setTextOption(option);

    Layout layout;
    qreal y = 0;
    textLayout.beginLayout();
    for (QTextLine line = textLayout.createLine(); line.isValid(); line = textLayout.createLine()) {
        line.setLineWidth(width);
        if (y + line.height() > height) {
            // This line would be cut: end the previous one with an ellipsis instead.
            if (!layout.Lines.isEmpty()) {
                QTextLine last = textLayout.lineAt(textLayout.lineCount() - 2);
                layout.Lines.back().Text = QFontMetricsF(font()).elidedText(
                    content.mid(last.textStart()), Qt::ElideRight, width);
            }
            layout.Elided = true;
            break;
        }
        line.setPosition({0, y});
        layout.Lines.append({content.mid(line.textStart(), line.textLength()), y + line.ascent()});
        y += line.height();
    }
    textLayout.endLayout();
    return layout;
}

void WrappedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    const QPointF origin = contentsRect().topLeft();
    for (const DrawnLine& line : VisibleLayout().Lines)
        painter.drawText(origin + QPointF(0, line.Baseline), line.Text);
}

} // namespace tamrivex
