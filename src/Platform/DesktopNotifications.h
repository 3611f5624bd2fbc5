// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <optional>

namespace Linkpace {

// User notifications through the desktop's notification service (org.freedesktop.Notifications
// on the session bus). Main thread only; signals arrive on the main thread.
class DesktopNotifications final : public QObject
{
    Q_OBJECT

public:
    struct Action
    {
        QString identifier;
        QString title;
    };
    struct Notification
    {
        QString identifier; // ours: which notification an answer belongs to
        QString title;
        QString body; // plain text; escaped for services that read markup
        QList<Action> actions;
    };

    explicit DesktopNotifications(QDBusConnection bus, QObject *parent = nullptr);
    static DesktopNotifications &shared();

    // Notifications are allowed when the service answers.
    bool isAuthorized();
    // False when the service did not take it.
    bool send(const Notification &notification);
    // Takes back every notification of ours with this identifier that is still shown. The
    // service is not waited for; a later send() reaches it after the close.
    void close(const QString &identifier);

Q_SIGNALS:
    void actionInvoked(const QString &identifier, const QString &action);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &action);
    void onNotificationClosed(uint id, uint reason);

private:
    std::optional<QStringList> capabilities();

    QDBusConnection m_bus;
    QHash<uint, QString> m_shown; // service's id → our identifier, while shown
};

} // namespace Linkpace
