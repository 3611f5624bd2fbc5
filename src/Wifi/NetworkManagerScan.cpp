// SPDX-License-Identifier: GPL-3.0-or-later
#include "NetworkManagerScan.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QVariantMap>

namespace Linkpace {

namespace {

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
constexpr int kTimeoutMs = 5000;

} // namespace

// Makes two blocking calls on the system bus, each waiting up to kTimeoutMs: find the device
// object for the interface, then ask it to scan. Any failure before the scan call leaves the
// outcome Unavailable.
NetworkManagerScan NetworkManagerScan::request(const QString &interfaceName)
{
    NetworkManagerScan result;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return result;

    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/NetworkManager"),
                                       kService, QStringLiteral("GetDeviceByIpIface"));
    call << interfaceName;
    const QDBusMessage device = bus.call(call, QDBus::Block, kTimeoutMs);
    // An error reply here, such as for an interface the manager does not know, counts as
    // Unavailable.
    if (device.type() != QDBusMessage::ReplyMessage || device.arguments().isEmpty())
        return result;
    const QString path = qvariant_cast<QDBusObjectPath>(device.arguments().constFirst()).path();
    if (path.isEmpty())
        return result;

    QDBusMessage scan = QDBusMessage::createMethodCall(
        kService, path, QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless"),
        QStringLiteral("RequestScan"));
    // RequestScan takes a dictionary of options; this call passes an empty one.
    scan << QVariantMap();
    const QDBusMessage reply = bus.call(scan, QDBus::Block, kTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        result.outcome = Outcome::Started;
        return result;
    }
    const QString name = reply.errorName();
    result.description = reply.errorMessage();
    // Only these two error names count as Declined, which lets Nl80211Backend trigger its own
    // scan; every other error is Failed, with its message kept.
    if (name == QLatin1String("org.freedesktop.NetworkManager.Device.NotAllowed")
        || name == QLatin1String("org.freedesktop.NetworkManager.PermissionDenied"))
        result.outcome = Outcome::Declined;
    else
        result.outcome = Outcome::Failed;
    return result;
}

} // namespace Linkpace
