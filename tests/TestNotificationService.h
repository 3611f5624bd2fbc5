// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

// A desktop notification service (org.freedesktop.Notifications) for tests: it records what it
// is asked to show and answers as the test tells it. It runs on a thread of its own, as another
// process would, so a caller's blocking call gets its answer.
class TestNotificationService final
{
public:
    struct Shown
    {
        QString appName;
        QString summary;
        QString body;
        QStringList actions;
    };

    TestNotificationService(QDBusConnection bus, QStringList capabilities);
    ~TestNotificationService();

    bool isRegistered() const;
    QList<Shown> shown() const;
    // The ids the caller took back (CloseNotification), in the order they came.
    QList<uint> closed() const;
    // The user clicks `action` of notification `id`.
    void click(uint id, const QString &action);

private:
    class Peer;
    QThread m_thread;
    Peer *m_peer = nullptr;
};

class TestNotificationService::Peer final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    Peer(QDBusConnection bus, QStringList capabilities);
    bool registered = false;
    QList<Shown> shown;
    QList<uint> closed;

public Q_SLOTS:
    Q_SCRIPTABLE QStringList GetCapabilities() { return m_capabilities; }
    Q_SCRIPTABLE uint Notify(const QString &appName, uint replacesId, const QString &appIcon,
                             const QString &summary, const QString &body,
                             const QStringList &actions, const QVariantMap &hints, int timeout);
    Q_SCRIPTABLE void CloseNotification(uint id)
    {
        closed.append(id);
        Q_EMIT NotificationClosed(id, 3);
    }

Q_SIGNALS:
    Q_SCRIPTABLE void ActionInvoked(uint id, const QString &actionKey);
    Q_SCRIPTABLE void NotificationClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    QStringList m_capabilities;
};
