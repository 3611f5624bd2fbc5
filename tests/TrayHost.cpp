// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayHost.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QSignalSpy>

namespace {
// Used both as the watcher's bus name and as the interface whose RegisteredStatusNotifierItems
// property registeredItems() reads.
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
} // namespace

TrayHost::TrayHost(QDBusConnection bus, QString busAddress)
    : m_bus(std::move(bus)), m_busAddress(std::move(busAddress))
{
    // Registered once per host, before any reply arrives, because menu() and
    // menuItemsPropertiesUpdated() cast reply arguments into Linkpace types with qdbus_cast.
    Linkpace::registerStatusNotifierTypes();
}

TrayHost::~TrayHost()
{
    // Killing the watcher here keeps a tray-watch process from outliving the host; killWatcher()
    // returns at once when none runs.
    killWatcher();
}

bool TrayHost::startWatcher()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child gets the test's bus as its session bus, so it registers there and not on the
    // user's bus.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    m_watcher.setProcessEnvironment(environment);
    m_watcher.setStandardOutputFile(QProcess::nullDevice());
    // "watching …" on its error channel comes once the name is taken.
    m_watcher.setReadChannel(QProcess::StandardError);
    m_watcher.start(QStringLiteral(LINKPACE_TRAY_WATCH));
    // True only when the process starts, writes to stderr within 10 s, and the first line read has
    // that phrase; any other first line counts as failure.
    return m_watcher.waitForStarted() && m_watcher.waitForReadyRead(10000)
        && m_watcher.readLine().contains("as the bus's StatusNotifierWatcher");
}

void TrayHost::killWatcher()
{
    if (m_watcher.state() == QProcess::NotRunning)
        return;
    m_watcher.kill();
    // Waiting after kill() reaps the process, so m_watcher is NotRunning again and a later
    // startWatcher() can reuse it.
    m_watcher.waitForFinished();
}

QStringList TrayHost::registeredItems()
{
    // toStringList() of the invalid QVariant that get() returns on failure gives an empty list.
    return get(kWatcher, QStringLiteral("/StatusNotifierWatcher"), kWatcher,
               QStringLiteral("RegisteredStatusNotifierItems"))
        .toStringList();
}

QVariant TrayHost::property(const QString &service, const QString &name)
{
    return get(service, QStringLiteral("/StatusNotifierItem"),
               QStringLiteral("org.kde.StatusNotifierItem"), name);
}

QVariant TrayHost::get(const QString &service, const QString &path, const QString &interface,
                       const QString &name)
{
    // Properties.Get(interface, name) answers with a single QDBusVariant; the value is unwrapped
    // from it, or an invalid QVariant is returned on an error, a timeout or an empty reply.
    QDBusMessage message = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    message << interface << name;
    const auto reply = call(message);
    if (!reply || reply->isEmpty())
        return {};
    return reply->constFirst().value<QDBusVariant>().variant();
}

std::optional<QList<QVariant>> TrayHost::call(QDBusMessage message)
{
    const QDBusMessage reply = answer(message);
    // Error replies, including the timeout error made by answer(), become nullopt.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply.arguments();
}

QDBusMessage TrayHost::answer(const QDBusMessage &message)
{
    // The call is asynchronous and the spy waits in the event loop, so an item living in this same
    // process can still run and answer; a blocking call would stall that item's own replies.
    QDBusPendingCallWatcher reply(m_bus.asyncCall(message));
    QSignalSpy finished(&reply, &QDBusPendingCallWatcher::finished);
    if (!reply.isFinished() && !finished.wait(10000))
        return message.createErrorReply(QDBusError::Timeout, QStringLiteral("No answer"));
    return reply.reply();
}

QString TrayHost::menuPath(const QString &service)
{
    // An invalid property yields a default QDBusObjectPath, so the path is empty whenever the item
    // did not answer.
    return property(service, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
}

std::optional<Linkpace::DBusMenuLayoutItem> TrayHost::menu(const QString &service)
{
    const QString path = menuPath(service);
    const QString interface = QStringLiteral("com.canonical.dbusmenu");
    // Without a menu path nothing is sent at all.
    if (path.isEmpty())
        return std::nullopt;
    QDBusMessage aboutToShow =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("AboutToShow"));
    aboutToShow << 0;
    QDBusMessage layout =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetLayout"));
    // GetLayout(parent 0, depth -1, no property names) asks for the whole tree from the root with
    // every property, as the dbusmenu interface defines.
    layout << 0 << -1 << QStringList();
    if (!call(aboutToShow))
        return std::nullopt;
    const auto reply = call(layout);
    // The reply is (revision, layout), so exactly two arguments are expected and the layout is the
    // second.
    if (!reply || reply->size() != 2)
        return std::nullopt;
    return qdbus_cast<Linkpace::DBusMenuLayoutItem>(reply->at(1));
}

bool TrayHost::clickMenuItem(const QString &service, int id)
{
    QDBusMessage event = QDBusMessage::createMethodCall(service, menuPath(service),
                                                        QStringLiteral("com.canonical.dbusmenu"),
                                                        QStringLiteral("Event"));
    // Event(id, "clicked", data, timestamp) with a dummy variant and a zero timestamp.
    event << id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
    return call(event).has_value();
}

bool TrayHost::followMenu(const QString &service)
{
    const QString path = menuPath(service);
    const QString interface = QStringLiteral("com.canonical.dbusmenu");
    // The && stops at the first failed connection. ItemsPropertiesUpdated goes through a slot
    // because its argument needs casting; LayoutUpdated is relayed straight to a signal with its
    // arguments dropped.
    return m_bus.connect(service, path, interface, "ItemsPropertiesUpdated", this,
                         SLOT(menuItemsPropertiesUpdated(QDBusMessage)))
        && m_bus.connect(service, path, interface, "LayoutUpdated", this,
                         SIGNAL(menuLayoutChanged()));
}

void TrayHost::menuItemsPropertiesUpdated(const QDBusMessage &signal)
{
    // Only the first argument, the updated properties, is used; a signal without arguments emits
    // nothing.
    if (!signal.arguments().isEmpty())
        Q_EMIT menuItemsChanged(
            qdbus_cast<QList<Linkpace::DBusMenuItemProperties>>(signal.arguments().constFirst()));
}

bool TrayHost::follow(const QString &service)
{
    const QString path = QStringLiteral("/StatusNotifierItem");
    const QString interface = QStringLiteral("org.kde.StatusNotifierItem");
    // Each New… signal is relayed to the host signal of the same meaning; the first connection
    // that fails ends the chain with false.
    return m_bus.connect(service, path, interface, "NewIcon", this, SIGNAL(newIcon()))
        && m_bus.connect(service, path, interface, "NewToolTip", this, SIGNAL(newToolTip()))
        && m_bus.connect(service, path, interface, "NewStatus", this, SIGNAL(newStatus(QString)))
        && m_bus.connect(service, path, interface, "XAyatanaNewLabel", this,
                         SIGNAL(newLabel(QString, QString)));
}
