#include "window/qt/GnomeTextSize.h"

#include <QApplication>
#include <QByteArray>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QObject>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace tamrivex {

namespace {

QString Service() { return QStringLiteral("org.freedesktop.portal.Desktop"); }
QString Path() { return QStringLiteral("/org/freedesktop/portal/desktop"); }
QString Interface() { return QStringLiteral("org.freedesktop.portal.Settings"); }
QString Namespace() { return QStringLiteral("org.gnome.desktop.interface"); }
QString FactorKey() { return QStringLiteral("text-scaling-factor"); }
QString FontKey() { return QStringLiteral("font-name"); }

bool OnGnomeWayland()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1StringView("wayland")))
        return false;
    // A colon-separated list of desktop names ("ubuntu:GNOME" on Ubuntu).
    const QList<QByteArray> desktops = qgetenv("XDG_CURRENT_DESKTOP").split(':');
    return std::any_of(desktops.begin(), desktops.end(), [](const QByteArray& desktop) {
        return desktop.compare("GNOME", Qt::CaseInsensitive) == 0;
    });
}

// Whether the theme Qt loaded is one of its two for GNOME: its own, which
// gives every program the same stand-in font (Sans Serif 9), or GTK's
// (derived from it, and preferred under GNOME where its plugin is
// installed), which reads the user's font once, at start. Both lay dialog
// buttons out GNOME's way; a theme the user chose (qt6ct, KDE's) keeps
// the font the user set there.
bool ThemeIsGnomes()
{
    return QApplication::style()->styleHint(QStyle::SH_DialogButtonLayout) ==
           QDialogButtonBox::GnomeLayout;
}

// A setting's value as it comes: ReadOne gives it in a variant, Read (the
// portals before ReadOne) in a variant inside that.
QVariant Unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

class GnomeTextSize : public QObject {
    Q_OBJECT

public:
    explicit GnomeTextSize(bool readFontName)
        : QObject(QCoreApplication::instance()), themeFont_(QGuiApplication::font()),
          readFontName_(readFontName)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        // From any sender: named, the service's owner would be asked of the
        // bus first, and the answer waited for.
        bus.connect(QString(), Path(), Interface(), QStringLiteral("SettingChanged"), this,
                    SLOT(OnSettingChanged(QDBusMessage)));
        Ask(FactorKey());
        if (readFontName_)
            Ask(FontKey());
    }

    // Gives the portal up to the bound to answer before the window is first
    // shown, so that it opens at the desktop's size; an answer that comes
    // later is taken as a change.
    void AwaitAnswers(std::chrono::milliseconds bound)
    {
        if (unanswered_ == 0)
            return;
        QEventLoop loop;
        connect(this, &GnomeTextSize::Answered, &loop, &QEventLoop::quit);
        QTimer::singleShot(bound, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

Q_SIGNALS:
    void Answered(); // every question asked so far has its answer

private Q_SLOTS:
    // (namespace, key, value), taken as the message: Qt 6.4's
    // QDBusConnection::connect refuses a slot of (QString, QString,
    // QDBusVariant).
    void OnSettingChanged(const QDBusMessage& changed)
    {
        const QList<QVariant> arguments = changed.arguments();
        if (arguments.size() == 3 && arguments[0].toString() == Namespace())
            Take(arguments[1].toString(), arguments[2]);
    }

private:
    // Never waited for: the answer, if one comes, is taken when it does.
    // Portals older than ReadOne's know only Read.
    void Ask(const QString& key, bool olderPortal = false)
    {
        QDBusMessage ask = QDBusMessage::createMethodCall(Service(), Path(), Interface(),
                                                          olderPortal ? QStringLiteral("Read")
                                                                      : QStringLiteral("ReadOne"));
        ask << Namespace() << key;
        ++unanswered_;
        auto* call =
            new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(ask), this);
        connect(call, &QDBusPendingCallWatcher::finished, this,
                [this, key, olderPortal](QDBusPendingCallWatcher* answered) {
                    answered->deleteLater();
                    const QDBusMessage reply = answered->reply();
                    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                        Take(key, reply.arguments().constFirst());
                    else if (!olderPortal && answered->error().type() == QDBusError::UnknownMethod)
                        Ask(key, true);
                    if (--unanswered_ == 0)
                        Q_EMIT Answered();
                });
    }

    void Take(const QString& key, const QVariant& value)
    {
        const QVariant setting = Unwrapped(value);
        if (key == FactorKey()) {
            bool isNumber = false;
            const double factor = setting.toDouble(&isNumber);
            if (!isNumber)
                return;
            factor_ = factor;
        } else if (key == FontKey() && readFontName_) {
            named_ = ReadPangoFontName(setting.toString());
        } else {
            return;
        }
        QFont font = themeFont_;
        if (named_) {
            font.setFamily(named_->Family);
            font.setPointSizeF(named_->Points);
        }
        font = ScaledBy(font, factor_);
        // The window follows a change of the application's font as it
        // follows a theme's.
        if (font != QGuiApplication::font())
            QApplication::setFont(font);
    }

    const QFont themeFont_;
    const bool readFontName_;
    double factor_ = 1;
    std::optional<PangoFont> named_;
    int unanswered_ = 0;
};

} // namespace

void FollowGnomeTextSize()
{
    if (!OnGnomeWayland())
        return;
    auto* follower = new GnomeTextSize(ThemeIsGnomes()); // the application's, to its end
    // A running session's portal answers in a few milliseconds; one that
    // D-Bus has to start first may take longer, and a portal that never
    // answers holds up the window no more than this.
    follower->AwaitAnswers(std::chrono::milliseconds(200));
}

std::optional<PangoFont> ReadPangoFontName(QStringView name)
{
    name = name.trimmed();
    const qsizetype space = name.lastIndexOf(QLatin1Char(' '));
    if (space <= 0)
        return std::nullopt;
    bool isNumber = false;
    const double points = name.mid(space + 1).toDouble(&isNumber);
    const QString family = name.left(space).trimmed().toString();
    if (!isNumber || !(points > 0) || family.isEmpty())
        return std::nullopt;
    return PangoFont{family, points};
}

QFont ScaledBy(QFont font, double factor)
{
    if (!(factor >= 0.5 && factor <= 3))
        return font;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    else if (font.pixelSize() > 0)
        font.setPixelSize(qRound(font.pixelSize() * factor));
    return font;
}

} // namespace tamrivex

#include "GnomeTextSize.moc"
