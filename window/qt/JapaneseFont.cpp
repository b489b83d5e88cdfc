#include "window/qt/JapaneseFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <clocale>

namespace tamrivex {

// HarfBuzz shapes text in the language that LC_CTYPE names, which Qt has
// just set from the environment: under a Chinese locale a font with
// regional forms (Noto Sans CJK JP) would draw Han characters the Chinese
// way. The texts are Japanese and nothing here reads typed text, so
// characters are classified by the neutral UTF-8 locale instead.
void ShapeTextAsJapanese() { std::setlocale(LC_CTYPE, "C.UTF-8"); }

QFont JapaneseFont(const QFont& desktopFont)
{
    // Japanese-only families: no Chinese font can come first, whatever the locale.
    static const QStringList families{QStringLiteral("IPAexGothic"), QStringLiteral("IPAGothic"),
                                      QStringLiteral("Noto Sans CJK JP")};
    QFont font = desktopFont;
    font.setFamilies(families);
    return font;
}

// The text drawn on one line, as the labels draw it, and the rows above and
// below its baseline where some pixel is at least half covered.
form::InkRows InkOf(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    const int ascent = qCeil(metrics.ascent()) + 1, descent = qCeil(metrics.descent()) + 1;
    QImage ink(qCeil(metrics.horizontalAdvance(text)) + 2, ascent + descent, QImage::Format_Alpha8);
    ink.fill(0);
    {
        QPainter painter(&ink);
        painter.setFont(font);
        painter.drawText(QPointF(0, ascent), text);
    }
    int top = ink.height(), bottom = -1;
    for (int y = 0; y < ink.height(); ++y) {
        const uchar* row = ink.constScanLine(y);
        if (std::any_of(row, row + ink.width(), [](uchar alpha) { return alpha >= 128; })) {
            top = std::min(top, y);
            bottom = y;
        }
    }
    if (bottom < 0)
        return {0, 0};
    return {ascent - top, bottom + 1 - ascent};
}

int InkIndentOf(const QFont& font, const QString& text)
{
    const QFontMetricsF metrics(font);
    // An em of room at the left: ink may stand left of the origin.
    const int room = qCeil(metrics.height());
    QImage ink(qCeil(metrics.horizontalAdvance(text)) + 2 * room, qCeil(metrics.height()) + 2,
               QImage::Format_Alpha8);
    ink.fill(0);
    {
        QPainter painter(&ink);
        painter.setFont(font);
        painter.drawText(QPointF(room, qCeil(metrics.ascent()) + 1), text);
    }
    for (int x = 0; x < ink.width(); ++x)
        for (int y = 0; y < ink.height(); ++y)
            if (ink.constScanLine(y)[x] >= 128)
                return x - room;
    return 0;
}

form::FontEm EmOf(const QFont& font, const QString& text)
{
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Japanese);
    const double em = raw.isValid() ? raw.pixelSize() : QFontInfo(font).pixelSize();
    const form::InkRows ink = InkOf(font, text);
    // OpenType keeps the ideographic em box's top as OS/2 sTypoAscender (at byte 68).
    const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    if (os2.size() >= 70 && raw.unitsPerEm() > 0) {
        const auto typoAscender = qFromBigEndian<qint16>(os2.constData() + 68);
        return {em, em * typoAscender / raw.unitsPerEm(), ink};
    }
    return {em, form::UsualEmBoxAscent * em, ink};
}

} // namespace tamrivex
