// Run under a Chinese locale: Han characters must still take their Japanese
// forms, since the program's texts are Japanese.

#include "window/qt/Application.h"

#include <QApplication>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QtTest>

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

QFont Family(const char* name)
{
    QFont font;
    font.setFamilies({QString::fromLatin1(name)});
    return font;
}

} // namespace

class GlyphFormTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariable("LANG").startsWith(QStringLiteral("zh_CN")),
                 "run this test with LANG=zh_CN.UTF-8");
        tamrivex::ConfigureApplication();
    }

    void hanCharactersUseAJapaneseTypeface()
    {
        QTextLayout layout(Nao, QApplication::font());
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
        const QImage shown = Render(QApplication::font());
        const int toJapanese = Difference(shown, Render(Family("Noto Sans CJK JP")));
        const int toChinese = Difference(shown, Render(Family("Noto Sans CJK SC")));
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
        QVERIFY(Difference(shown, Render(Family("Noto Sans CJK SC"))) <
                Difference(shown, Render(Family("Noto Sans CJK JP"))));
    }
};

QTEST_MAIN(GlyphFormTest)
#include "GlyphFormTest.moc"
