#include "window/qt/GnomeTextSize.h"

#include <QApplication>
#include <QByteArray>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QFileInfo>
#include <QObject>

#include <algorithm>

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

// Qt's own GNOME theme gives every program the same font (Sans Serif 9),
// not the user's; a theme the user chose (qt6ct, say), or GTK's, which Qt
// prefers under GNOME where its plugin is installed, reads the user's own.
bool ThemeGivesStandInFont()
{
    const QByteArray theme = qgetenv("QT_QPA_PLATFORMTHEME").toLower();
    if (!theme.isEmpty())
        return theme == "gnome";
    const QStringList paths = QCoreApplication::libraryPaths();
    return std::none_of(paths.begin(), paths.end(), [](const QString& path) {
        return QFileInfo::exists(path + QLatin1StringView("/platformthemes/libqgtk3.so"));
    });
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
};

} // namespace

void FollowGnomeTextSize()
{
    if (OnGnomeWayland())
        new GnomeTextSize(ThemeGivesStandInFont()); // the application's, to its end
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
