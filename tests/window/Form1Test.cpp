#include "window/qt/Form1.h"
#include "engine/ReadingTexts.h"
#include "window/Colours.h"
#include "window/FormScale.h"
#include "window/qt/Conversions.h"
#include "window/qt/FormAccessibility.h"
#include "window/qt/JapaneseFont.h"
#include "window/qt/WindowIcon.h"
#include "window/qt/WrappedLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

using namespace tamrivex;

Q_DECLARE_METATYPE(tamrivex::ClockFields)

namespace {

WrappedLabel* Label(const Form1& form, const char* name)
{
    auto* label = form.findChild<WrappedLabel*>(QLatin1StringView(name));
    Q_ASSERT(label);
    return label;
}

// 14:20 on 5 February 2007 reads verdict 1 and attribute 10.
constexpr ClockFields SomeMoment{2007, 2, 5, 14};
constexpr ClockFields Verdict1 = SomeMoment;
constexpr ClockFields Verdict4{2007, 2, 9, 10}; // and attribute 1
constexpr ClockFields Verdict7{2000, 1, 1, 0};  // and attribute 5

// What the open context menu showed; it is closed whatever was seen, so a
// failed check can never leave it open.
struct MenuSeen {
    QStringList Items;
    QString Shortcut;
    bool ShortcutShown = false;
    QString Family;
    bool ActiveWhenOpened = false;
    QPoint At;
};

MenuSeen TakeMenu(bool pressReturn)
{
    MenuSeen seen;
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return seen;
    for (QAction* action : menu->actions())
        seen.Items << action->text();
    if (!menu->actions().isEmpty()) {
        QAction* item = menu->actions()[0];
        seen.Shortcut = item->shortcut().toString(QKeySequence::NativeText);
        seen.ShortcutShown = item->isShortcutVisibleInContextMenu();
    }
    seen.Family = QFontInfo(menu->font()).family();
    seen.ActiveWhenOpened = menu->activeAction() != nullptr;
    seen.At = menu->pos();
    if (pressReturn)
        QTest::keyClick(menu, Qt::Key_Return); // takes the active item
    else if (!menu->actions().isEmpty())
        menu->actions()[0]->trigger();
    menu->close();
    return seen;
}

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

// Sets the application's font for one test and puts the old one back, even
// where a check fails on the way.
struct FontScope {
    FontScope() = default;
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;
    ~FontScope()
    {
        QApplication::setFont(saved);
        QCoreApplication::processEvents(); // the widgets hear of it in posted events
    }
    QFont saved = QApplication::font();
};

} // namespace

class Form1Test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // As the program sets itself up once Qt has started.
    void initTestCase()
    {
        InstallFormAccessibility();
        ShapeTextAsJapanese();
        UseCompiledInIcon();
    }

    void geometryIsFixedInPixels()
    {
        Form1 form([] { return SomeMoment; });
        QVERIFY(form.Load());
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
                                            .arg(size)
                                            .arg(x)
                                            .arg(y)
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

        const QWidgetList children = form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(children.size(), 2);
        QCOMPARE(children[0]->objectName(), QStringLiteral("Label2"));
        QCOMPARE(children[1]->objectName(), QStringLiteral("Label1"));
        for (auto* label : {Label(form, "Label1"), Label(form, "Label2")})
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }

    // Loaded before the first show, the labels carry the reading the first
    // time they are shown; showing never reads the clock again.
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

        QVERIFY(form.Load());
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

    // A clock that gives nothing to read: Load says so (the program then
    // shows no window) and makes up no reading.
    void noReadingNoWindow()
    {
        int clockReads = 0;
        Form1 form([&]() -> std::optional<ClockFields> {
            ++clockReads;
            return std::nullopt;
        });
        QVERIFY(!form.Load());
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
        QVERIFY(form.Load());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        CheckColours(form, scheme);
    }

    // A scheme change while open, both ways, the way platform themes make
    // it: the application's palette, and palettes pushed onto the widgets
    // themselves (as qt6ct's style does), which must not win over the form.
    void coloursFollowASchemeChangeWhileOpen_data()
    {
        QTest::addColumn<QPalette>("before");
        QTest::addColumn<QPalette>("after");
        QTest::addColumn<bool>("onWidgets");
        QTest::newRow("light to dark") << LightScheme() << DarkScheme() << false;
        QTest::newRow("dark to light") << DarkScheme() << LightScheme() << false;
        QTest::newRow("light to dark, theme sets widget palettes")
            << LightScheme() << DarkScheme() << true;
        QTest::newRow("dark to light, theme sets widget palettes")
            << DarkScheme() << LightScheme() << true;
    }

    void coloursFollowASchemeChangeWhileOpen()
    {
        QFETCH(QPalette, before);
        QFETCH(QPalette, after);
        QFETCH(bool, onWidgets);
        SchemeScope scope(before);
        Form1 form([] { return SomeMoment; });
        QVERIFY(form.Load());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QApplication::setPalette(after);
        if (onWidgets) {
            // Every area told to paint the scheme's window colour, as a theme does.
            QPalette pushed = after;
            pushed.setColor(QPalette::Base, after.color(QPalette::Window));
            for (QWidget* widget : QWidgetList{&form, Label(form, "Label1"), Label(form, "Label2")})
                widget->setPalette(pushed);
            QEvent styleChange(QEvent::StyleChange);
            QCoreApplication::sendEvent(&form, &styleChange);
        }
        CheckColours(form, after);
    }

    // Label2 keeps the scheme's label colour where it reads on white.
    void label2KeepsAReadableSchemeColour()
    {
        SchemeScope scope(LightScheme());
        Form1 form([] { return SomeMoment; });
        QCOMPARE(Label(form, "Label2")->TextColour(), LightScheme().color(QPalette::WindowText));
        QCOMPARE(Label(form, "Label2")->BackColour(), QColor(Qt::white));
    }

    // Every text keeps each box where it is, drawn by the layout rule in
    // bands of whole lines, nothing drawn below the last; text() stays whole.
    // Where a box has room (the attributes' at the default 12 px), its lines
    // stand 1.5 em apart and their ink 2 px off its top and left edges.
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
        QVERIFY(form.Load());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        WrappedLabel* label = Label(form, qPrintable(labelName));
        const QRect box = label->geometry();
        label->SetText(text);
        QCoreApplication::processEvents();

        QCOMPARE(label->geometry(), box);
        QCOMPARE(form.geometry(), QRect(145, 200, 419, 136));
        QCOMPARE(label->text(), text);

        const WrappedLabel::Layout layout = label->VisibleLayout();
        QVERIFY(!layout.Lines.isEmpty());
        const QFontMetricsF metrics(JapaneseFont(label->font()));
        QString shown;
        for (const auto& line : layout.Lines) {
            // As drawn: a comma before a bracket half an em closer.
            const double drawn = metrics.horizontalAdvance(line.Text) -
                                 layout.Squeeze * form::TightPairs(ToUtf16View(line.Text));
            QVERIFY2(line.Left + drawn <= box.width(), qPrintable(line.Text));
            shown += line.Text;
        }
        if (layout.Elided) {
            QVERIFY(shown.endsWith(QStringLiteral("…")));
            shown.chop(1);
            QVERIFY2(text.startsWith(shown), qPrintable(shown));
        } else {
            QCOMPARE(shown, text);
        }

        // Seen as pixels: one band of ink per line, apart from each other
        // (set solid, a dakuten may reach the top of its em box), and nothing
        // below the last line.
        const QImage image = label->grab().toImage();
        const QList<QPair<int, int>> bands = InkBands(image, label->BackColour());
        QCOMPARE(bands.size(), layout.Lines.size());
        const form::FontEm em = EmOf(label->font(), text);
        QVERIFY(bands.back().second < layout.Lines.back().Baseline + em.Ink.Below);
        if (labelName == "Label2") {
            QCOMPARE(layout.Lines.size(), 2);
            QCOMPARE(layout.Lines[1].Baseline - layout.Lines[0].Baseline, 18);
            const int inkHeight = bands[0].second - bands[0].first + 1;
            QVERIFY2((bands[1].first - bands[0].first) * 10 >= inkHeight * 14,
                     qPrintable(QStringLiteral("%1 rows of ink").arg(inkHeight)));
            QVERIFY2(bands[0].first >= 2, qPrintable(QString::number(bands[0].first)));
            QVERIFY2(FirstInkColumn(image, label->BackColour()) >= 2, qPrintable(text));
        }
    }

    // Whatever the desktop's font, the form grows with it and both labels
    // take one size at which the whole fortune shows, in lines whose ink is
    // apart. Up to Qt's own 12 px, the window is as it always was and verdict
    // 1 takes 12 px, 7 11 px, 4 10 px; above it, at least 0.8 of the desktop's
    // em, also where the screen (800 x 600 here) stops the window growing
    // wider: the labels then take more lines.
    void wholeFortuneAtEveryDesktopSize_data()
    {
        QTest::addColumn<int>("desktopEm");
        QTest::addColumn<ClockFields>("moment");
        QTest::addColumn<int>("smallDesktopEm"); // the em at 12 px and under
        for (int desktop : {11, 12, 13, 15, 16, 21, 27, 32}) {
            QTest::addRow("%d px, verdict 1", desktop) << desktop << Verdict1 << 12;
            QTest::addRow("%d px, verdict 7", desktop) << desktop << Verdict7 << 11;
            QTest::addRow("%d px, verdict 4", desktop) << desktop << Verdict4 << 10;
        }
    }

    void wholeFortuneAtEveryDesktopSize()
    {
        QFETCH(int, desktopEm);
        QFETCH(ClockFields, moment);
        QFETCH(int, smallDesktopEm);
        Form1 form([=] { return moment; });
        QFont desktop = form.font();
        desktop.setPixelSize(desktopEm);
        form.setFont(desktop);
        QVERIFY(form.Load());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // The offscreen screen has no frames and no panels: its whole area is free.
        const QRect screen = form.screen()->availableGeometry();
        const QSize client = ClientSizeAt(std::max(96, desktopEm * 8));
        const bool grows = client.width() <= screen.width() && client.height() <= screen.height();
        if (desktopEm <= 12) {
            QCOMPARE(form.geometry(), QRect(145, 200, 419, 136));
        } else if (grows) { // its top-left moved only as far as it takes to stay on screen
            QCOMPARE(form.size(), client);
            QVERIFY(screen.contains(form.frameGeometry()));
            if (form.geometry().topLeft() != QPoint(145, 200))
                QCOMPARE(form.frameGeometry().right(), screen.right());
        } else { // as wide as the screen lets it be, and taller where the text needs it
            QVERIFY(form.width() < client.width() && form.width() > screen.width() - 10);
            QVERIFY(screen.contains(form.frameGeometry()));
            QVERIFY(form.height() * 6285 >= 2040 * form.width() - 6285);
        }
        // The labels' boxes grow with the window's width, in proportion, and
        // as tall as that or taller, the margins between them in proportion.
        const auto near = [&](int pixels, int twips) {
            return qAbs(pixels * 6285 - twips * form.width()) <= 6285;
        };
        const QRect box1 = Label(form, "Label1")->geometry();
        const QRect box2 = Label(form, "Label2")->geometry();
        for (const QRect& box : {box1, box2}) {
            QVERIFY(near(box.left(), form::Label1.Bounds.Left));
            QVERIFY(near(box.width(), form::Label1.Bounds.Width));
        }
        QVERIFY(near(box1.top(), form::Label1.Bounds.Top));
        QVERIFY(
            near(box2.top() - box1.bottom() - 1,
                 form::Label2.Bounds.Top - form::Label1.Bounds.Top - form::Label1.Bounds.Height));
        QVERIFY(near(form.height() - box2.bottom() - 1, form::Form1.ClientArea.Height -
                                                            form::Label2.Bounds.Top -
                                                            form::Label2.Bounds.Height));
        QVERIFY(box1.height() * 6285 >= form::Label1.Bounds.Height * form.width() - 6285);
        QVERIFY(box2.height() * 6285 >= form::Label2.Bounds.Height * form.width() - 6285);
        if (grows) {
            QVERIFY(near(box1.height(), form::Label1.Bounds.Height));
            QVERIFY(near(box2.height(), form::Label2.Bounds.Height));
        }

        const int em = QFontInfo(Label(form, "Label1")->font()).pixelSize();
        if (desktopEm <= 12)
            QCOMPARE(em, std::min(desktopEm, smallDesktopEm));
        else // where the screen holds the window back too: more lines, not a smaller size
            QVERIFY2(em * 10 >= desktopEm * 8 && em <= desktopEm, qPrintable(QString::number(em)));
        for (const char* name : {"Label1", "Label2"}) {
            WrappedLabel* label = Label(form, name);
            QCOMPARE(QFontInfo(label->font()).pixelSize(), em);
            QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("IPAexGothic"));
            const WrappedLabel::Layout layout = label->VisibleLayout();
            QVERIFY2(!layout.Elided, name);
            QString shown;
            for (const auto& line : layout.Lines)
                shown += line.Text;
            QCOMPARE(shown, label->text());
            // Seen as pixels: ink at each line (within an em above its
            // baseline and a quarter below), a clear row between each two.
            // (Not bands alone: a last line of "う。" has two.)
            const QList<QPair<int, int>> bands =
                InkBands(label->grab().toImage(), label->BackColour());
            const auto inkedRows = [&](int from, int to) { // rows from..to, any inked
                for (const auto& band : bands)
                    if (band.first <= to && band.second >= from)
                        return true;
                return false;
            };
            const auto clearRow = [&](int from, int to) {
                for (int row = from; row <= to; ++row)
                    if (!inkedRows(row, row))
                        return true;
                return false;
            };
            for (qsizetype k = 0; k < layout.Lines.size(); ++k) {
                const int baseline = layout.Lines[k].Baseline;
                QVERIFY2(inkedRows(baseline - em, baseline + em / 4), name);
                if (k > 0)
                    QVERIFY2(clearRow(layout.Lines[k - 1].Baseline, baseline - em / 2), name);
            }
            QVERIFY(!inkedRows(0, layout.Lines.front().Baseline - em - 1));
            QVERIFY(!inkedRows(layout.Lines.back().Baseline + em / 4 + 1, label->height()));
        }
        // One left edge: the verdict's ink and the attributes' start within a pixel.
        const int edges[] = {FirstInkColumn(Label(form, "Label1")->grab().toImage(),
                                            Label(form, "Label1")->BackColour()),
                             FirstInkColumn(Label(form, "Label2")->grab().toImage(),
                                            Label(form, "Label2")->BackColour())};
        QVERIFY2(
            qAbs(edges[0] - edges[1]) <= 1,
            qPrintable(
                QStringLiteral("verdict %1 px in, attributes %2").arg(edges[0]).arg(edges[1])));
    }

    // The form's own layout, whatever area the screen reports: under a
    // nonsense scale factor (QT_SCALE_FACTOR=0, nan, inf, 1e9; run so by the
    // test command too) Qt reports empty or inverted areas, with edges at the
    // ends of int, and the form grows with the text where it stands.
    void laidOutWhateverAreaTheScreenReports()
    {
        Form1 form([] { return Verdict4; });
        QFont desktop = form.font();
        desktop.setPixelSize(16);
        form.setFont(desktop);
        QVERIFY(form.Load());
        form.show();
        QCoreApplication::processEvents();
        const form::PixelRect client = form::Form1.ClientArea.Pixels(128);
        QCOMPARE(form.minimumSize(), QSize(client.Width, client.Height));
        QCOMPARE(form.maximumSize(), form.minimumSize());
        QCOMPARE(Label(form, "Label1")->geometry(), ToQRect(form::Label1.Bounds.Pixels(128)));
        QCOMPARE(Label(form, "Label2")->geometry(), ToQRect(form::Label2.Bounds.Pixels(128)));
        for (const char* name : {"Label1", "Label2"})
            QVERIFY2(!Label(form, name)->VisibleLayout().Elided, name);
    }

    // The desktop's font changed while the window is open: the size is
    // worked out again, both ways.
    void labelsFollowAFontChangeWhileOpen()
    {
        Form1 form([] { return Verdict1; });
        QVERIFY(form.Load());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        WrappedLabel* label1 = Label(form, "Label1");
        const FontScope scope;
        // The window grows and shrinks with the text, its top-left kept.
        for (auto [desktop, size] :
             {std::pair{11, QSize(419, 136)}, {16, QSize(559, 181)}, {12, QSize(419, 136)}}) {
            QFont font = scope.saved;
            font.setPixelSize(desktop);
            QApplication::setFont(font); // Qt tells the widgets in posted events
            QTRY_COMPARE(form.size(), size);
            QCOMPARE(form.geometry().topLeft(), QPoint(145, 200));
            QVERIFY(QFontInfo(label1->font()).pixelSize() * 10 >= std::min(desktop, 12) * 8);
            QCOMPARE(label1->font(), Label(form, "Label2")->font());
            QVERIFY(!label1->VisibleLayout().Elided);
            QVERIFY(!Label(form, "Label2")->VisibleLayout().Elided);
        }
    }

    // In a font larger than the box (which the window never picks, but a
    // label must survive), a label is never blank.
    void neverBlankInAHugeFont()
    {
        Form1 form([] { return SomeMoment; });
        QVERIFY(form.Load());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (const char* name : {"Label1", "Label2"}) {
            WrappedLabel* label = Label(form, name);
            QFont huge = label->font();
            huge.setPixelSize(60);
            label->setFont(huge);
            QCOMPARE(label->VisibleLayout().Lines.size(), 1);
            QVERIFY(label->VisibleLayout().Elided);
            QVERIFY2(!InkBands(label->grab().toImage(), label->BackColour()).isEmpty(), name);
        }
    }

    // A cut text shows whole in a tooltip; a whole one has none.
    void tooltipOnlyWhereCut()
    {
        Form1 form([] { return SomeMoment; }); // verdict 1 fits, attribute 10 fits
        QVERIFY(form.Load());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        WrappedLabel* label1 = Label(form, "Label1");
        auto hover = [&](WrappedLabel* label) {
            QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(label, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(hover(label1), QString());
        QCOMPARE(hover(Label(form, "Label2")), QString());
        label1->SetText(ToQString(VerdictText(4))); // in verdict 1's 12 px: cut
        QCOMPARE(hover(label1), ToQString(VerdictText(4)));
        // In the label's Japanese face, whatever the theme gives tooltips.
        QCOMPARE(QToolTip::font().family(), QStringLiteral("IPAexGothic"));
        QCOMPARE(QToolTip::font().pixelSize(), 12);
        QToolTip::hideText();
    }

    // Without a Japanese font the labels say so instead of drawing the
    // fortune, which the labels, assistive tools and the clipboard still hold.
    void explainsAMissingJapaneseFont()
    {
        Form1 form([] { return SomeMoment; });
        QVERIFY(form.Load());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        WrappedLabel* label1 = Label(form, "Label1");
        const QImage fortune = label1->grab().toImage();
        form.ExplainNoJapaneseFont();
        QVERIFY(label1->grab().toImage() != fortune);
        QCOMPARE(label1->text(), ToQString(VerdictText(1)));
        QCOMPARE(form.accessibleDescription(), form.FortuneText());
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), form.FortuneText());
    }

    // The menu's item shows whole at every text size a desktop sets, 9 to
    // 24 pt ("コピー(C)", not "コピ…C)"), opened by the mouse and from the
    // keyboard (its item then active): the menu as opened draws its text as
    // the same menu does where it is three times as wide.
    void menuItemWholeAtEveryTextSize_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("fromKeyboard");
        for (int points = 9; points <= 24; ++points) {
            QTest::addRow("%d pt, right click", points) << points << false;
            QTest::addRow("%d pt, Shift+F10", points) << points << true;
        }
    }

    void menuItemWholeAtEveryTextSize()
    {
        QFETCH(int, points);
        QFETCH(bool, fromKeyboard);
        Form1 form([] { return SomeMoment; });
        QVERIFY(form.Load());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const FontScope scope;
        QFont font = scope.saved;
        font.setPointSize(points);
        QApplication::setFont(font);
        QCoreApplication::processEvents();
        QImage opened, roomy;
        QTimer::singleShot(50, &form, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            opened = menu->grab().toImage();
            QMenu wide;
            wide.setFont(menu->font());
            wide.addActions(menu->actions());
            wide.setMinimumWidth(menu->width() * 3);
            wide.resize(wide.sizeHint());
            wide.setActiveAction(menu->activeAction());
            roomy = wide.grab().toImage();
            menu->close();
        });
        if (fromKeyboard) {
            QTest::keyClick(&form, Qt::Key_F10, Qt::ShiftModifier);
        } else {
            QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(200, 50),
                                         form.mapToGlobal(QPoint(200, 50)));
            QCoreApplication::sendEvent(&form, &rightClick);
        }
        QVERIFY(!opened.isNull());
        // The item's text: the roomy menu's ink up to the gap before its
        // shortcut, which sits at its far right.
        const QColor background = roomy.pixelColor(roomy.width() / 2, roomy.height() / 2);
        const auto inkInColumn = [&](int x) {
            for (int y = 0; y < roomy.height(); ++y)
                if (std::abs(qGray(roomy.pixel(x, y)) - qGray(background.rgb())) >= 128)
                    return true;
            return false;
        };
        int textEnd = roomy.width() / 2;
        while (textEnd > 0 && !inkInColumn(textEnd))
            --textEnd;
        // "コピー(C)" is at least four ems wide.
        const qreal em = points * opened.devicePixelRatio() * form.logicalDpiY() / 72.0;
        QVERIFY2(textEnd > em * 4, qPrintable(QString::number(textEnd)));
        QCOMPARE(opened.copy(0, 0, textEnd + 1, opened.height()),
                 roomy.copy(0, 0, textEnd + 1, roomy.height()));
    }

    // Ctrl+C and the context menu's one item put the whole fortune on the
    // clipboard; nothing of the window changes.
    void copiesTheFortune()
    {
        Form1 form([] { return SomeMoment; });
        QVERIFY(form.Load());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QString fortune =
            ToQString(VerdictText(1)) + QLatin1Char('\n') + ToQString(AttributeText(10));
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), fortune);

        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&form, Qt::Key_Insert, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), fortune);

        // The menu's one item, by the mouse and from the keyboard (Shift+F10,
        // the Menu key): there it opens at the labels with the item active.
        const auto viaMenu = [&](auto open, bool fromKeyboard) {
            QGuiApplication::clipboard()->clear();
            MenuSeen seen;
            QTimer::singleShot(50, &form, [&seen, fromKeyboard] { seen = TakeMenu(fromKeyboard); });
            open();
            QCOMPARE(seen.Items, QStringList{QStringLiteral("コピー(&C)")});
            QCOMPARE(seen.Shortcut,
                     QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText));
            QCOMPARE(seen.Shortcut, QStringLiteral("Ctrl+C"));
            QVERIFY(seen.ShortcutShown);
            QCOMPARE(seen.Family, QStringLiteral("IPAexGothic"));
            QCOMPARE(seen.ActiveWhenOpened, fromKeyboard);
            if (fromKeyboard)
                QVERIFY(Label(form, "Label1")
                            ->geometry()
                            .translated(form.geometry().topLeft())
                            .contains(seen.At));
            QCOMPARE(QGuiApplication::clipboard()->text(), fortune);
        };
        viaMenu(
            [&] {
                QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(200, 50),
                                             form.mapToGlobal(QPoint(200, 50)));
                // Passes on to the window.
                QCoreApplication::sendEvent(Label(form, "Label1"), &rightClick);
            },
            false);
        viaMenu([&] { QTest::keyClick(&form, Qt::Key_F10, Qt::ShiftModifier); }, true);
        viaMenu(
            [&] {
                QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(),
                                          form.mapToGlobal(QPoint()));
                QCoreApplication::sendEvent(&form, &menuKey);
            },
            true);
        for (const char* name : {"Label1", "Label2"})
            QCOMPARE(Label(form, name)->focusPolicy(), Qt::NoFocus);
        QCOMPARE(Label(form, "Label1")->geometry(), QRect(32, 32, 361, 25));
    }

    // To assistive tools: a dialog named Orvenza whose description is the
    // whole fortune; the labels carry their whole texts, in reading order.
    void accessibleAsADialogWithTheFortune()
    {
        Form1 form([] { return SomeMoment; });
        QVERIFY(form.Load());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Dialog);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Orvenza"));
        QCOMPARE(window->text(QAccessible::Description),
                 ToQString(VerdictText(1)) + QLatin1Char('\n') + ToQString(AttributeText(10)));
        QAccessibleInterface* label1 = QAccessible::queryAccessibleInterface(Label(form, "Label1"));
        QCOMPARE(label1->text(QAccessible::Name), ToQString(VerdictText(1)));
        // Its children as a reader walks them: the verdict, then the
        // attributes, though Label2 is the window's first child.
        QAccessibleInterface* label2 = QAccessible::queryAccessibleInterface(Label(form, "Label2"));
        QCOMPARE(form.children().indexOf(Label(form, "Label2")) <
                     form.children().indexOf(Label(form, "Label1")),
                 true);
        QCOMPARE(window->childCount(), 2);
        QCOMPARE(window->child(0), label1);
        QCOMPARE(window->child(1), label2);
        QCOMPARE(window->indexOfChild(label1), 0);
        QCOMPARE(window->indexOfChild(label2), 1);
        QCOMPARE(window->child(2), nullptr);
        QCOMPARE(label1->parent(), window);
        QCOMPARE(form.windowFlags() & Qt::WindowType_Mask, Qt::Window); // still a normal window
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    // Escape closes the window, as in a message box; other keys change nothing.
    void escapeCloses()
    {
        Form1 form([] { return SomeMoment; });
        QVERIFY(form.Load());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClick(&form, Qt::Key_A);
        QTest::keyClick(&form, Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(form.isVisible());
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }

    // Asked to maximise (a decoration's button), the window stays as it is.
    void maximiseDoesNothing()
    {
        Form1 form([] { return SomeMoment; });
        QVERIFY(form.Load());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.setWindowState(Qt::WindowMaximized);
        QCoreApplication::processEvents();
        QVERIFY(!(form.windowState() & Qt::WindowMaximized));
        QCOMPARE(form.geometry(), QRect(145, 200, 419, 136));
    }

private:
    static QSize ClientSizeAt(int dpi)
    {
        return {(6285 * dpi + 720) / 1440, (2040 * dpi + 720) / 1440};
    }

    // Rows of a label's image that hold ink a reader sees (some pixel at
    // least half covered, not a faint antialiasing fringe), as [first, last]
    // bands.
    static QList<QPair<int, int>> InkBands(const QImage& image, QColor background)
    {
        QList<QPair<int, int>> bands;
        for (int y = 0; y < image.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < image.width() && !ink; ++x)
                ink = std::abs(qGray(image.pixel(x, y)) - qGray(background.rgb())) >= 128;
            if (!ink)
                continue;
            if (!bands.isEmpty() && bands.back().second == y - 1)
                bands.back().second = y;
            else
                bands.append({y, y});
        }
        return bands;
    }

    // The first column of a label's image that holds ink a reader sees.
    static int FirstInkColumn(const QImage& image, QColor background)
    {
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (std::abs(qGray(image.pixel(x, y)) - qGray(background.rgb())) >= 128)
                    return x;
        return image.width();
    }

    static void CheckColours(const Form1& form, const QPalette& scheme)
    {
        const QColor base = scheme.color(QPalette::Base);
        const QColor text = scheme.color(QPalette::Text);
        WrappedLabel* label1 = Label(form, "Label1");
        WrappedLabel* label2 = Label(form, "Label2");
        QCOMPARE(label1->BackColour(), base);
        QCOMPARE(label1->TextColour(), text);
        QCOMPARE(label2->BackColour(), QColor(Qt::white));
        const form::Rgb label2Text = ToRgb(label2->TextColour());
        QVERIFY(form::ContrastRatio(label2Text, {255, 255, 255}) >= 4.5);

        // As drawn: the form's margin, Label1's corner, Label2's corner, and
        // the darkest ink of each label in its text colour.
        const QImage image = const_cast<Form1&>(form).grab().toImage();
        QCOMPARE(QColor(image.pixel(5, 5)), base);
        QCOMPARE(QColor(image.pixel(33, 56)), base);
        QCOMPARE(QColor(image.pixel(392, 120)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(5, 130)), base);
        QVERIFY(HasPixel(image, QRect(32, 32, 361, 25), text));
        QVERIFY(HasPixel(image, QRect(32, 72, 361, 49), ToQColor(label2Text)));
    }

    static bool HasPixel(const QImage& image, QRect box, QColor colour)
    {
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (QColor(image.pixel(x, y)) == colour)
                    return true;
        return false;
    }
};

QTEST_MAIN(Form1Test)
#include "Form1Test.moc"
