// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

namespace Linkpace {

// User notifications through the desktop's notification service (org.freedesktop.Notifications
// on the session bus). The service is never waited for: a hung one costs the caller nothing, and
// its answers come back as calls of the caller's functions. Main thread only; signals and answers
// arrive on the main thread.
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
    using Answer = std::function<void(bool)>;

    // How long the service has to answer a call.
    static constexpr int kAnswerMs = 2000;

    explicit DesktopNotifications(QDBusConnection bus, QObject *parent = nullptr);
    static DesktopNotifications &shared();

    // Whether notifications are allowed: they are when the service answers. `answer` learns it
    // once the service answered, or did not within kAnswerMs, unless `context` is gone by then.
    // The service is asked once while it keeps its owner.
    void checkAuthorization(QObject *context, Answer answer);
    // Hands the notification to the service. `taken`, when given, learns whether the service
    // took it, unless `context` is gone by then or the notification was taken back before.
    void send(const Notification &notification, QObject *context = nullptr, Answer taken = {});
    // Takes back every notification of ours with this identifier, shown or still on its way.
    // A later send() reaches the service after the close.
    void close(const QString &identifier);

Q_SIGNALS:
    void actionInvoked(const QString &identifier, const QString &action);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &action);
    void onNotificationClosed(uint id, uint reason);

private:
    using Capabilities = std::optional<QStringList>;
    // Calls `then` with the service's capabilities, absent when it did not answer.
    void withCapabilities(QObject *context, std::function<void(const Capabilities &)> then);
    void notify(quint64 sending, const Notification &notification, const QStringList &capabilities,
                QPointer<QObject> context, Answer taken);

    QDBusConnection m_bus;
    QDBusServiceWatcher m_owner;
    // The answer of the service's owner (its unique name), while it owns the service.
    Capabilities m_capabilities;
    QString m_capabilitiesOwner;
    // Who waits for the one GetCapabilities call on its way.
    QList<std::pair<QPointer<QObject>, std::function<void(const Capabilities &)>>> m_waiting;
    QHash<uint, QString> m_shown; // service's id → our identifier, while shown
    // Notifications handed over whose id has not come back: our number → our identifier. One
    // taken back meanwhile is no longer here.
    QHash<quint64, QString> m_sending;
    quint64 m_sent = 0;
};

} // namespace Linkpace
