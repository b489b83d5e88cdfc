// GNOME's text size read from the desktop portal. The portal functions run
// under tests/e2e/gnome-text-size.sh, which starts a compositor, a private
// session bus and a stand-in portal (tests/tools/stand-in-portal.cpp) for
// each; the platform and desktop are the real ones Qt reports.
#include "window/qt/GnomeTextSize.h"
#include "window/qt/Form1.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QTest>

#include <memory>

using namespace tamrivex;

namespace {

constexpr ClockFields SomeMoment{2007, 2, 5, 14};

QDBusMessage StandIn(const char* member, const QList<QVariant>& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/control"),
        QStringLiteral("org.tamrivex.StandIn"), QLatin1StringView(member));
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call);
}

// Settings calls the stand-in has taken. (Any call this process made before
// reached it first: a connection's messages keep their order.)
uint PortalCalls()
{
    const QDBusMessage reply = StandIn("Calls");
    return reply.arguments().isEmpty() ? 0 : reply.arguments().constFirst().toUInt();
}

std::unique_ptr<Form1> ShownForm()
{
    auto form = std::make_unique<Form1>([] { return SomeMoment; });
    if (!form->Load())
        return nullptr;
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

// The form at the theme's own font, before anything was asked.
QSize BaseSize()
{
    const std::unique_ptr<Form1> form = ShownForm();
    return form ? form->size() : QSize();
}

// The form where the application's font is this one, whatever the theme's.
QSize SizeWith(const QFont& font)
{
    const QFont before = QApplication::font();
    QApplication::setFont(font);
    const QSize size = BaseSize();
    QApplication::setFont(before);
    return size;
}

bool AtLeast(QSize size, QSize base, double times)
{
    return size.width() >= base.width() * times && size.height() >= base.height() * times;
}

} // namespace

class GnomeTextSizeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsPangoFontNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::newRow("family and size") << "Cantarell 11"
                                         << "Cantarell" << 11.0;
        QTest::newRow("words and a fraction") << "Noto Sans Bold 10.5"
                                              << "Noto Sans Bold" << 10.5;
        QTest::newRow("spaces about") << "  DejaVu Sans  15 "
                                      << "DejaVu Sans" << 15.0;
        QTest::newRow("no size") << "Cantarell"
                                 << "" << 0.0;
        QTest::newRow("a size alone") << "11"
                                      << "" << 0.0;
        QTest::newRow("not a size") << "Noto Sans CJK JP"
                                    << "" << 0.0;
        QTest::newRow("size zero") << "Cantarell 0"
                                   << "" << 0.0;
        QTest::newRow("empty") << ""
                               << "" << 0.0;
    }
    void readsPangoFontNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QFETCH(double, points);
        const std::optional<PangoFont> read = ReadPangoFontName(name);
        QCOMPARE(read.has_value(), !family.isEmpty());
        if (read) {
            QCOMPARE(read->Family, family);
            QCOMPARE(read->Points, points);
        }
    }

    void scalesWithinGnomesRange()
    {
        QFont points(QStringLiteral("DejaVu Sans"), 10);
        QCOMPARE(ScaledBy(points, 1.5).pointSizeF(), 15.0);
        QCOMPARE(ScaledBy(points, 0.5).pointSizeF(), 5.0);
        QFont pixels(QStringLiteral("DejaVu Sans"));
        pixels.setPixelSize(12);
        QCOMPARE(ScaledBy(pixels, 2).pixelSize(), 24);
        for (double nonsense : {0.0, -1.0, 3.5, qQNaN(), qInf()})
            QCOMPARE(ScaledBy(points, nonsense), points);
    }

    // The stand-in starts at a factor of 1.5: the form opens half as large
    // again, and shrinks back when the factor goes back to 1 while it is open.
    void followsThePortal()
    {
        const QSize base = BaseSize();
        QVERIFY(base.isValid());
        FollowGnomeTextSize();
        const std::unique_ptr<Form1> form = ShownForm();
        QVERIFY(form);
        QVERIFY2(AtLeast(form->size(), base, 1.4),
                 qPrintable(QStringLiteral("%1 x %2 at 1.5, base %3 x %4")
                                .arg(form->width())
                                .arg(form->height())
                                .arg(base.width())
                                .arg(base.height())));
        StandIn("Set",
                {QStringLiteral("text-scaling-factor"), QVariant::fromValue(QDBusVariant(1.0))});
        QTRY_COMPARE(form->size(), base);
    }

    // The stand-in names a font and Qt loaded one of its GNOME themes (its
    // own, or GTK's where that is installed): GNOME's font is taken before
    // the form opens, and followed while it is open.
    void takesGnomesFont()
    {
        const QFont named(QStringLiteral("DejaVu Sans"), 15),
            smaller(QStringLiteral("DejaVu Sans"), 9);
        const QSize large = SizeWith(named), small = SizeWith(smaller);
        QVERIFY(AtLeast(large, small, 1.4)); // 20 px against 12
        FollowGnomeTextSize();
        const std::unique_ptr<Form1> form = ShownForm();
        QVERIFY(form);
        QCOMPARE(QApplication::font().family(), named.family());
        QCOMPARE(QApplication::font().pointSizeF(), 15.0);
        QCOMPARE(form->size(), large);
        StandIn("Set", {QStringLiteral("font-name"),
                        QVariant::fromValue(QDBusVariant(QStringLiteral("DejaVu Sans 9")))});
        QTRY_COMPARE(form->size(), small);
    }

    // A theme the user chose (qt6ct) keeps the user's font: only the factor
    // is asked for.
    void keepsTheUsersFont()
    {
        const QFont theirs = QApplication::font();
        FollowGnomeTextSize();
        QCOMPARE(PortalCalls(), 1u);
        QCOMPARE(QApplication::font(), theirs);
    }

    // Not GNOME on Wayland (GNOME on X11 has the factor as Xft.dpi already;
    // another desktop has its own settings): the portal is never asked and
    // the form keeps its size.
    void leavesOtherDesktopsAlone()
    {
        const QSize base = BaseSize();
        FollowGnomeTextSize();
        const std::unique_ptr<Form1> form = ShownForm();
        QVERIFY(form);
        QCOMPARE(PortalCalls(), 0u);
        QCOMPARE(form->size(), base);
    }

    // A portal that takes the calls and never answers: the window is up,
    // at its size, long before the calls could time out (25 s), while they
    // are still unanswered.
    void muteCostsNothing()
    {
        const QSize base = BaseSize();
        QElapsedTimer start;
        start.start();
        FollowGnomeTextSize();
        const std::unique_ptr<Form1> form = ShownForm();
        QVERIFY(form);
        QVERIFY2(start.elapsed() < 10000, qPrintable(QString::number(start.elapsed())));
        QCOMPARE_GE(PortalCalls(), 1u);
        QCOMPARE(form->size(), base);
    }
};

QTEST_MAIN(GnomeTextSizeTest)
#include "GnomeTextSizeTest.moc"
