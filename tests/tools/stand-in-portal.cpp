// A stand-in for the desktop portal's Settings interface, on the session bus
// it is started on, for the tests of GNOME's text size.
//   stand-in-portal [--mute | --read-only] [KEY=VALUE...]
// Answers ReadOne and Read for org.gnome.desktop.interface with the values
// given (a number where the value reads as one, else a string), as the
// portal does: ReadOne's value in a variant, Read's in a variant in a
// variant. --read-only knows no ReadOne, as older portals; --mute takes every
// call and never answers. Its own interface, at /control:
//   org.tamrivex.StandIn.Set(s key, v value)  changes a value and emits
//                                             SettingChanged, as the portal does
//   org.tamrivex.StandIn.Calls() -> u         Settings calls taken so far for
//                                             org.gnome.desktop.interface
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMap>

#include <cstdio>

namespace {

const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Settings = QStringLiteral("org.freedesktop.portal.Settings");
const QString Namespace = QStringLiteral("org.gnome.desktop.interface");

QVariant Wrapped(const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); }

class StandIn : public QDBusVirtualObject {
public:
    bool Mute = false, ReadOnly = false;
    QMap<QString, QVariant> Values;

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override
    {
        const QString member = message.member();
        const QList<QVariant> arguments = message.arguments();
        if (message.interface() == QLatin1StringView("org.tamrivex.StandIn")) {
            if (member == QLatin1StringView("Calls")) {
                bus.send(message.createReply(QVariant::fromValue(calls_)));
            } else if (member == QLatin1StringView("Set") && arguments.size() == 2) {
                const QString key = arguments[0].toString();
                Values[key] = qvariant_cast<QDBusVariant>(arguments[1]).variant();
                bus.send(message.createReply());
                QDBusMessage changed =
                    QDBusMessage::createSignal(Path, Settings, QStringLiteral("SettingChanged"));
                changed << Namespace << key << Wrapped(Values[key]);
                if (!bus.send(changed))
                    std::fprintf(stderr, "stand-in-portal: %s\n",
                                 qPrintable(bus.lastError().message()));
            } else {
                return false;
            }
            return true;
        }
        if (message.interface() != Settings)
            return false;
        // (Qt's own themes ask for the colour scheme, in another namespace.)
        if (!arguments.isEmpty() && arguments[0].toString() == Namespace)
            ++calls_;
        if (Mute)
            return true; // taken, never answered
        const bool readOne = member == QLatin1StringView("ReadOne") && !ReadOnly;
        if ((!readOne && member != QLatin1StringView("Read")) || arguments.size() != 2) {
            bus.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                         QStringLiteral("No such method")));
            return true;
        }
        const QString space = arguments[0].toString(), key = arguments[1].toString();
        if (space != Namespace || !Values.contains(key)) {
            bus.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                         QStringLiteral("Requested setting not found")));
            return true;
        }
        const QVariant value = Wrapped(Values[key]);
        bus.send(message.createReply(readOne ? value : Wrapped(value)));
        return true;
    }

private:
    uint calls_ = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    StandIn standIn;
    for (const QString& argument : app.arguments().mid(1)) {
        if (argument == QLatin1StringView("--mute")) {
            standIn.Mute = true;
        } else if (argument == QLatin1StringView("--read-only")) {
            standIn.ReadOnly = true;
        } else if (const qsizetype equals = argument.indexOf(QLatin1Char('=')); equals > 0) {
            bool isNumber = false;
            const double number = argument.mid(equals + 1).toDouble(&isNumber);
            standIn.Values[argument.left(equals)] =
                isNumber ? QVariant(number) : QVariant(argument.mid(equals + 1));
        } else {
            std::fprintf(stderr, "usage: stand-in-portal [--mute | --read-only] [KEY=VALUE...]\n");
            return 2;
        }
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject(Path, &standIn) ||
        !bus.registerVirtualObject(QStringLiteral("/control"), &standIn) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "stand-in-portal: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    return app.exec();
}
