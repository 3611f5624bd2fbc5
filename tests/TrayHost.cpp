#include "TrayHost.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QSignalSpy>

namespace {
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
} // namespace

TrayHost::TrayHost(QDBusConnection bus, QString busAddress)
    : m_bus(std::move(bus)), m_busAddress(std::move(busAddress))
{
    Linkpace::registerStatusNotifierTypes();
}

TrayHost::~TrayHost()
{
    killWatcher();
}

bool TrayHost::startWatcher()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    m_watcher.setProcessEnvironment(environment);
    m_watcher.setStandardOutputFile(QProcess::nullDevice());
    // "watching …" on its error channel comes once the name is taken.
    m_watcher.setReadChannel(QProcess::StandardError);
    m_watcher.start(QStringLiteral(LINKPACE_TRAY_WATCH));
    return m_watcher.waitForStarted() && m_watcher.waitForReadyRead(10000)
        && m_watcher.readLine().contains("as the bus's StatusNotifierWatcher");
}

void TrayHost::killWatcher()
{
    if (m_watcher.state() == QProcess::NotRunning)
        return;
    m_watcher.kill();
    m_watcher.waitForFinished();
}

QStringList TrayHost::registeredItems()
{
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
    QDBusMessage call = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << interface << name;
    QDBusPendingCallWatcher reply(m_bus.asyncCall(call));
    QSignalSpy finished(&reply, &QDBusPendingCallWatcher::finished);
    if (!reply.isFinished() && !finished.wait(10000))
        return {};
    if (reply.isError() || reply.reply().arguments().isEmpty())
        return {};
    return reply.reply().arguments().constFirst().value<QDBusVariant>().variant();
}

bool TrayHost::follow(const QString &service)
{
    const QString path = QStringLiteral("/StatusNotifierItem");
    const QString interface = QStringLiteral("org.kde.StatusNotifierItem");
    return m_bus.connect(service, path, interface, "NewIcon", this, SIGNAL(newIcon()))
        && m_bus.connect(service, path, interface, "NewToolTip", this, SIGNAL(newToolTip()))
        && m_bus.connect(service, path, interface, "NewStatus", this, SIGNAL(newStatus(QString)))
        && m_bus.connect(service, path, interface, "XAyatanaNewLabel", this,
                         SIGNAL(newLabel(QString, QString)));
}
