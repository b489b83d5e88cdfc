#include "engine/ReadingTexts.h"
#include "window/Colours.h"
#include "window/qt/Application.h"
#include "window/qt/Form1.h"
#include "window/qt/Conversions.h"
#include "window/qt/WrappedLabel.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace tamrivex;

namespace {

WrappedLabel* Label(const Form1& form, const char* name)
{
    auto* label = form.findChild<WrappedLabel*>(QLatin1StringView(name));
    Q_ASSERT(label);
    return label;
}

// 14:20 on 5 February 2007 reads verdict 1 and attribute 10.
constexpr ClockFields SomeMoment{2007, 2, 5, 14};

QPalette Scheme(QColor base, QColor text, QColor window, QColor windowText)
{
    QPalette p;
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, windowText);
    return p;
}

QPalette LightScheme() { return Scheme(0xfffff0, 0x102030, 0xeeeeee, 0x202020); }
QPalette DarkScheme() { return Scheme(0x202428, 0xf0f0e0, 0x303030, 0xe8e8e8); }

// Sets the application's scheme for one test and puts the old one back.
struct SchemeScope {
    explicit SchemeScope(const QPalette& scheme) { QApplication::setPalette(scheme); }
    ~SchemeScope() { QApplication::setPalette(saved); }
    QPalette saved = QApplication::palette();
};

bool IsBackground(QRgb pixel, QColor background) { return QColor(pixel) == background; }

} // namespace

class Form1Test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ConfigureApplication(); }

    void geometryIsFixedInPixels()
    {
        Form1 form([] { return SomeMoment; });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.geometry(), QRect(145, 200, 419, 136));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(Label(form, "Label1")->geometry(), QRect(32, 32, 361, 25));
        QCOMPARE(Label(form, "Label2")->geometry(), QRect(32, 72, 361, 49));
        QCOMPARE(form.windowTitle(), QStringLiteral("Orvenza"));
        QCOMPARE(form.accessibleName(), form.windowTitle());
    }

    // The window icon, as Qt reads it, is the artwork's 16 and 32 px images.
    void windowIconIsTheArtwork()
    {
        const QIcon icon = QApplication::windowIcon();
        for (int size : {16, 32}) {
            // Premultiplied: a transparent pixel is transparent whatever its colour.
            const auto format = QImage::Format_ARGB32_Premultiplied;
            const QImage source =
                QImage(QStringLiteral(TAMRIVEX_ICON_DIR "/tamrivex-%1.png").arg(size))
                    .convertToFormat(format);
            const QImage shown = icon.pixmap(size).toImage().convertToFormat(format);
            QCOMPARE(shown.size(), QSize(size, size));
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    QVERIFY2(shown.pixel(x, y) == source.pixel(x, y),
                             qPrintable(QStringLiteral("%1 px icon differs at %2,%3: %4 for %5")
                                            .arg(size).arg(x).arg(y)
                                            .arg(shown.pixel(x, y), 8, 16)
                                            .arg(source.pixel(x, y), 8, 16)));
        }
    }

    void createdHiddenWithCreationTextsAndOrder()
    {
        int clockReads = 0;
        Form1 form([&] {
            ++clockReads;
            return SomeMoment;
        });
        QVERIFY(!form.isVisible());
        QCOMPARE(clockReads, 0);
        QCOMPARE(Label(form, "Label1")->text(), QStringLiteral("これはダミーソフトです。"));
        QCOMPARE(Label(form, "Label2")->text(), QStringLiteral("Label2"));

        const QObjectList children = form.children();
        QCOMPARE(children.size(), 2);
        QCOMPARE(children[0]->objectName(), QStringLiteral("Label2"));
        QCOMPARE(children[1]->objectName(), QStringLiteral("Label1"));
        for (auto* label : {Label(form, "Label1"), Label(form, "Label2")})
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        QCOMPARE(Label(form, "Label1")->nextInFocusChain(), Label(form, "Label2"));
    }

    // The first time the labels are shown they already carry the reading,
    // and the clock is read once however often the window is shown.
    void loadRunsOnceBeforeTheFirstShow()
    {
        int clockReads = 0;
        Form1 form([&] {
            ++clockReads;
            return SomeMoment;
        });
        QStringList textsAtFirstShow;
        struct ShowSpy : QObject {
            QStringList* seen;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Show || event->type() == QEvent::Paint)
                    seen->append(static_cast<QLabel*>(watched)->text());
                return false;
            }
        } spy;
        spy.seen = &textsAtFirstShow;
        Label(form, "Label1")->installEventFilter(&spy);
        Label(form, "Label2")->installEventFilter(&spy);

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.hide();
        form.show();
        QCOMPARE(clockReads, 1);

        const QString verdict = ToQString(VerdictText(1));
        const QString attribute = ToQString(AttributeText(10));
        QCOMPARE(Label(form, "Label1")->text(), verdict);
        QCOMPARE(Label(form, "Label2")->text(), attribute);
        QVERIFY(!textsAtFirstShow.isEmpty());
        for (const QString& seen : textsAtFirstShow)
            QVERIFY2(seen == verdict || seen == attribute, qPrintable(seen));
    }

    // A clock that gives nothing to read: the window is never shown, so
    // neither a made-up reading nor the creation texts are ever seen.
    void noReadingNoWindow()
    {
        int clockReads = 0;
        Form1 form([&]() -> std::optional<ClockFields> {
            ++clockReads;
            return std::nullopt;
        });
        form.show();
        QVERIFY(!form.isVisible());
        QVERIFY(!form.HasReading());
        QCOMPARE(clockReads, 1);
        QCOMPARE(Label(form, "Label1")->text(), QStringLiteral("これはダミーソフトです。"));
    }

    void coloursFollowTheScheme_data()
    {
        QTest::addColumn<QPalette>("scheme");
        QTest::newRow("light") << LightScheme();
        QTest::newRow("dark") << DarkScheme();
    }

    void coloursFollowTheScheme()
    {
        QFETCH(QPalette, scheme);
        SchemeScope scope(scheme);
        Form1 form([] { return SomeMoment; });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        CheckColours(form, scheme);
    }

    // A scheme change while the window is open reaches the window and Label1.
    void coloursFollowASchemeChangeWhileOpen()
    {
        SchemeScope scope(LightScheme());
        Form1 form([] { return SomeMoment; });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QApplication::setPalette(DarkScheme());
        CheckColours(form, DarkScheme());
    }

    // Label2 keeps the scheme's label text colour where it reads on white.
    void label2KeepsAReadableSchemeColour()
    {
        SchemeScope scope(LightScheme());
        Form1 form([] { return SomeMoment; });
        QCOMPARE(Label(form, "Label2")->palette().color(QPalette::WindowText),
                 LightScheme().color(QPalette::WindowText));
        QCOMPARE(Label(form, "Label2")->palette().color(QPalette::Window), QColor(Qt::white));
    }

    // Every text keeps each box where it is; a text too long for its box is
    // drawn in whole lines, the last ending in "…", and text() stays whole.
    void everyTextFitsItsFixedBox_data()
    {
        QTest::addColumn<QString>("labelName");
        QTest::addColumn<QString>("text");
        for (int i = 1; i <= 7; ++i)
            QTest::addRow("verdict %d", i) << "Label1" << ToQString(VerdictText(i));
        for (int i = 1; i <= 10; ++i)
            QTest::addRow("attribute %d", i) << "Label2" << ToQString(AttributeText(i));
    }

    void everyTextFitsItsFixedBox()
    {
        QFETCH(QString, labelName);
        QFETCH(QString, text);
        Form1 form([] { return SomeMoment; });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        WrappedLabel* label = Label(form, qPrintable(labelName));
        const QRect box = label->geometry();
        label->setText(text);
        QCoreApplication::processEvents();

        QCOMPARE(label->geometry(), box);
        QCOMPARE(form.geometry(), QRect(145, 200, 419, 136));
        QCOMPARE(label->text(), text);

        const WrappedLabel::Layout layout = label->VisibleLayout();
        QVERIFY(!layout.Lines.isEmpty());
        const QFontMetricsF metrics(label->font());
        QString shown;
        for (const auto& line : layout.Lines) {
            QVERIFY2(metrics.horizontalAdvance(line.Text) <= box.width(), qPrintable(line.Text));
            QVERIFY2(line.Baseline + metrics.descent() <= box.height() + 0.5,
                     qPrintable(line.Text));
            // Japanese line breaking: no line opens with closing punctuation or
            // ends with an opening bracket.
            QVERIFY2(!QStringLiteral("。、」").contains(line.Text.front()), qPrintable(line.Text));
            QVERIFY2(!line.Text.endsWith(QStringLiteral("「")), qPrintable(line.Text));
            shown += line.Text;
        }
        if (layout.Elided) {
            QVERIFY(shown.endsWith(QStringLiteral("…")));
            shown.chop(1);
            QVERIFY2(text.startsWith(shown), qPrintable(shown));
        } else {
            QCOMPARE(shown, text);
        }

        // Seen as pixels: nothing is drawn below the last whole line.
        const QImage image = label->grab().toImage();
        const QColor background = label->palette().color(QPalette::Window);
        const int clearFrom = int(std::ceil(layout.Lines.back().Baseline + metrics.descent()));
        for (int y = clearFrom; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QVERIFY2(IsBackground(image.pixel(x, y), background),
                         qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
        int ink = 0;
        for (int y = 0; y < clearFrom; ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += !IsBackground(image.pixel(x, y), background);
        QVERIFY2(ink > 50, "no text drawn");
    }

    // The reading's texts are long: the verdict is cut in its one-line box.
    void longVerdictIsCutWithAnEllipsis()
    {
        Form1 form([] { return SomeMoment; });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const WrappedLabel::Layout layout = Label(form, "Label1")->VisibleLayout();
        QVERIFY(layout.Elided);
        QVERIFY(layout.Lines.back().Text.endsWith(QStringLiteral("…")));
    }

private:
    static void CheckColours(const Form1& form, const QPalette& scheme)
    {
        const QColor base = scheme.color(QPalette::Base);
        const QColor text = scheme.color(QPalette::Text);
        WrappedLabel* label1 = Label(form, "Label1");
        WrappedLabel* label2 = Label(form, "Label2");
        QCOMPARE(form.palette().color(QPalette::Window), base);
        QCOMPARE(label1->palette().color(QPalette::Window), base);
        QCOMPARE(label1->palette().color(QPalette::WindowText), text);
        QCOMPARE(label2->palette().color(QPalette::Window), QColor(Qt::white));
        const form::Rgb label2Text = ToRgb(label2->palette().color(QPalette::WindowText));
        QVERIFY(form::ContrastRatio(label2Text, {255, 255, 255}) >= 4.5);

        // As drawn: the form's margin, Label1's corner and Label2's corner.
        const QImage image = const_cast<Form1&>(form).grab().toImage();
        QCOMPARE(QColor(image.pixel(5, 5)), base);
        QCOMPARE(QColor(image.pixel(33, 54)), base);
        QCOMPARE(QColor(image.pixel(392, 120)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(5, 130)), base);
    }


};

QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
