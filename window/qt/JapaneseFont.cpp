#include "window/qt/JapaneseFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QStringList>
#include <QtEndian>

namespace tamrivex {

QFont JapaneseFont(const QFont& desktopFont)
{
    // Japanese-only families: no Chinese font can come first, whatever the locale.
    static const QStringList families{QStringLiteral("IPAexGothic"), QStringLiteral("IPAGothic"),
                                      QStringLiteral("Noto Sans CJK JP")};
    QFont font = desktopFont;
    font.setFamilies(families);
    return font;
}

form::FontEm EmOf(const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Japanese);
    const double em = raw.isValid() ? raw.pixelSize() : QFontInfo(font).pixelSize();
    // OpenType keeps the ideographic em box's top as OS/2 sTypoAscender (at byte 68).
    const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    if (os2.size() >= 70 && raw.unitsPerEm() > 0) {
        const auto typoAscender = qFromBigEndian<qint16>(os2.constData() + 68);
        return {em, em * typoAscender / raw.unitsPerEm()};
    }
    return {em, form::UsualEmBoxAscent * em};
}

} // namespace tamrivex
