// Run under a generated Chinese locale (zh_CN, zh_TW or zh_HK, with FC_LANG
// to match): Han characters must still take their Japanese forms, since the
// program's texts are Japanese.

#include "window/qt/JapaneseFont.h"

#include <QApplication>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QtTest>

#include <clocale>

namespace {

// 直 is drawn differently in Japanese and in Chinese typefaces.
const QString Nao = QStringLiteral("直");

QImage Render(const QFont& font)
{
    QFont sized = font;
    sized.setPixelSize(64);
    QImage image(80, 80, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(sized);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, Nao);
    return image;
}

// Pixels that differ clearly between two renderings.
int Difference(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 96;
    return count;
}

QFont Family(const QString& name)
{
    QFont font;
    font.setFamilies({name});
    return font;
}

// The Chinese form this locale would pick.
QString ChineseFamily()
{
    const QString lang = qEnvironmentVariable("LANG");
    for (const auto& [prefix, family] :
         {std::pair{"zh_CN", "Noto Sans CJK SC"}, std::pair{"zh_TW", "Noto Sans CJK TC"},
          std::pair{"zh_HK", "Noto Sans CJK HK"}})
        if (lang.startsWith(QLatin1StringView(prefix)))
            return QString::fromLatin1(family);
    return {};
}

// What the labels draw with: the desktop's font, our families.
QFont LabelFont() { return tamrivex::JapaneseFont(QFont()); }

} // namespace

class GlyphFormTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!ChineseFamily().isEmpty(), "run this test with LANG=zh_CN, zh_TW or zh_HK");
        // The locale must be there: where it is missing, text is shaped with
        // no language at all, and the fault below cannot show.
        const char* messages = std::setlocale(LC_MESSAGES, nullptr);
        QVERIFY2(QByteArray(messages).startsWith("zh_"), messages);
        tamrivex::ShapeTextAsJapanese();
    }

    // A font with regional forms keeps its Japanese ones: the text is not
    // shaped as Chinese because the locale is.
    void japaneseFormsAreNotShapedAway()
    {
        const QImage japanese = Render(Family(QStringLiteral("Noto Sans CJK JP")));
        QVERIFY2(Difference(japanese, Render(Family(ChineseFamily()))) > 100,
                 "Noto Sans CJK JP draws 直 as its Chinese sibling does");
    }

    void hanCharactersUseAJapaneseTypeface()
    {
        QTextLayout layout(Nao, LabelFont());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QCOMPARE(runs.size(), 1);
        const QString family = runs.front().rawFont().familyName();
        const QStringList japanese{"IPAexGothic", "IPAGothic", "Noto Sans CJK JP"};
        QVERIFY2(japanese.contains(family), qPrintable(family));
    }

    void hanCharactersLookJapanese()
    {
        const QImage shown = Render(LabelFont());
        const int toJapanese =
            Difference(shown, Render(Family(QStringLiteral("Noto Sans CJK JP"))));
        const int toChinese = Difference(shown, Render(Family(ChineseFamily())));
        QVERIFY2(toJapanese < toChinese,
                 qPrintable(QStringLiteral("%1 pixels from the Japanese form, %2 from the Chinese")
                                .arg(toJapanese)
                                .arg(toChinese)));
    }

    // Without the application's preference, this locale picks the Chinese
    // form: otherwise the test above would prove nothing.
    void theLocaleAloneWouldPickChinese()
    {
        QFont plain;
        plain.setFamilies({QStringLiteral("Sans Serif")});
        const QImage shown = Render(plain);
        QVERIFY(Difference(shown, Render(Family(ChineseFamily()))) <
                Difference(shown, Render(Family(QStringLiteral("Noto Sans CJK JP")))));
    }
};

QTEST_MAIN(GlyphFormTest)
#include "GlyphFormTest.moc"
