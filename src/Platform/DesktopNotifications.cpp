// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopNotifications.h"

#include "AppIdentity.h"

#include <QDBusMessage>
#include <QDBusReply>

namespace Linkpace {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{
    // Naming the service makes the bus deliver its signals only, not another peer's forgeries.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
}

DesktopNotifications &DesktopNotifications::shared()
{
    static DesktopNotifications notifications(QDBusConnection::sessionBus());
    return notifications;
}

std::optional<QStringList> DesktopNotifications::capabilities()
{
    if (!m_bus.isConnected())
        return std::nullopt;
    const QDBusReply<QStringList> reply =
        m_bus.call(QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                  QStringLiteral("GetCapabilities")),
                   QDBus::Block, 5000);
    if (!reply.isValid())
        return std::nullopt;
    return reply.value();
}

bool DesktopNotifications::isAuthorized()
{
    return capabilities().has_value();
}

bool DesktopNotifications::send(const Notification &notification)
{
    const auto abilities = capabilities();
    if (!abilities)
        return false;
    const QString body = abilities->contains(QStringLiteral("body-markup"))
        ? notification.body.toHtmlEscaped()
        : notification.body;
    QStringList actions;
    for (const Action &action : notification.actions)
        actions << action.identifier << action.title;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    call << kApplicationName << uint(0) << kApplicationId << notification.title << body << actions
         << QVariantMap {{QStringLiteral("desktop-entry"), kApplicationId}} << int(-1);
    const QDBusReply<uint> reply = m_bus.call(call, QDBus::Block, 5000);
    if (!reply.isValid())
        return false;
    m_shown.insert(reply.value(), notification.identifier);
    return true;
}

void DesktopNotifications::close(const QString &identifier)
{
    for (auto shown = m_shown.begin(); shown != m_shown.end();) {
        if (*shown != identifier) {
            ++shown;
            continue;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                           QStringLiteral("CloseNotification"));
        call << shown.key();
        m_bus.send(call);
        shown = m_shown.erase(shown);
    }
}

void DesktopNotifications::onActionInvoked(uint id, const QString &action)
{
    // Answers to notifications this process did not send are none of its business.
    const auto shown = m_shown.constFind(id);
    if (shown != m_shown.cend())
        Q_EMIT actionInvoked(*shown, action);
}

void DesktopNotifications::onNotificationClosed(uint id, uint)
{
    m_shown.remove(id);
}

} // namespace Linkpace
