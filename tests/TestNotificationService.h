// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

// A desktop notification service (org.freedesktop.Notifications) for tests: it records what it
// is asked to show and answers as the test tells it. It runs on a thread of its own, as another
// process would, so a caller's blocking call gets its answer. It gives up its name as it ends.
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
    // From now on the service takes every call and answers none, as a hung one does;
    // answerHeld() answers those it holds, in order, and every later one at once again.
    void holdAnswers();
    void answerHeld();
    // The calls it holds unanswered.
    int held() const;
    // How often it was asked for its capabilities.
    int questions() const;

private:
    class Peer;
    QThread m_thread;
    Peer *m_peer = nullptr;
};

class TestNotificationService::Peer final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    Peer(QDBusConnection bus, QStringList capabilities);
    bool registered = false;
    QList<Shown> shown;
    QList<uint> closed;
    int questions = 0;
    bool holding = false;
    QList<QDBusMessage> held;
    // Takes the call being answered to answer later, while holding.
    bool hold();
    void answerHeld();
    void giveUpName();

public Q_SLOTS:
    Q_SCRIPTABLE QStringList GetCapabilities();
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
