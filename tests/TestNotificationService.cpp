// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestNotificationService.h"

// Keeps its own handle on the bus so that held calls can be answered later from answerHeld,
// outside any incoming call.
TestNotificationService::Peer::Peer(QDBusConnection bus, QStringList capabilities)
    : m_bus(std::move(bus)), m_capabilities(std::move(capabilities))
{ }

// Works only inside a call the bus delivers, since it takes the current message; when holding, the
// slot's return value is not sent and the call waits in `held` until answerHeld replies. Returns
// whether the call was held.
bool TestNotificationService::Peer::hold()
{
    if (!holding)
        return false;
    setDelayedReply(true);
    held.append(message());
    return true;
}

QStringList TestNotificationService::Peer::GetCapabilities()
{
    // Counted even when the call is held, so questions() counts every call received.
    ++questions;
    hold();
    return m_capabilities;
}

void TestNotificationService::Peer::answerHeld()
{
    holding = false;
    // Stops holding first, then takes the whole list, so replies go out in arrival order and
    // `held` is left empty.
    for (const QDBusMessage &call : std::exchange(held, {})) {
        if (call.member() == u"GetCapabilities") {
            m_bus.send(call.createReply(m_capabilities));
            continue;
        }
        // Notify's arguments are read by position: app name, summary, body and actions, skipping
        // the replaces id, icon, hints and timeout.
        const QVariantList arguments = call.arguments();
        shown.append({arguments.value(0).toString(), arguments.value(3).toString(),
                      arguments.value(4).toString(), arguments.value(5).toStringList()});
        // The reply id is the count shown so far, so the third notification shown gets 3, the same
        // numbering Notify uses.
        m_bus.send(call.createReply(uint(shown.size())));
    }
}

void TestNotificationService::Peer::giveUpName()
{
    m_bus.unregisterObject("/org/freedesktop/Notifications");
    m_bus.unregisterService("org.freedesktop.Notifications");
}

uint TestNotificationService::Peer::Notify(const QString &appName, uint, const QString &,
                                           const QString &summary, const QString &body,
                                           const QStringList &actions, const QVariantMap &, int)
{
    // This 0 is never sent; the reply comes later from answerHeld.
    if (hold())
        return 0;
    shown.append({appName, summary, body, actions});
    return uint(shown.size());
}

TestNotificationService::TestNotificationService(QDBusConnection bus, QStringList capabilities)
    : m_peer(new Peer(bus, std::move(capabilities)))
{
    m_peer->moveToThread(&m_thread);
    m_thread.start();
    // Exported on its own thread, where the bus then delivers its calls.
    QMetaObject::invokeMethod(
        m_peer,
        [this, &bus] {
            // The lambda reads `bus` by reference, which holds only because the blocking call
            // waits until the lambda has run.
            m_peer->registered = bus.registerService("org.freedesktop.Notifications")
                && bus.registerObject("/org/freedesktop/Notifications", m_peer,
                                      QDBusConnection::ExportScriptableSlots
                                          | QDBusConnection::ExportScriptableSignals);
        },
        Qt::BlockingQueuedConnection);
}

TestNotificationService::~TestNotificationService()
{
    // Drops the name and object on the peer's thread, before that thread stops.
    QMetaObject::invokeMethod(
        m_peer, [this] { m_peer->giveUpName(); }, Qt::BlockingQueuedConnection);
    m_peer->deleteLater(); // on its thread, as the thread ends
    m_thread.quit();
    m_thread.wait();
}

bool TestNotificationService::isRegistered() const
{
    // Each accessor reads on the peer's thread and blocks until done, so tests see its fields
    // without racing the calls the bus delivers there.
    bool registered = false;
    QMetaObject::invokeMethod(
        m_peer, [&] { registered = m_peer->registered; }, Qt::BlockingQueuedConnection);
    return registered;
}

QList<TestNotificationService::Shown> TestNotificationService::shown() const
{
    QList<Shown> shown;
    QMetaObject::invokeMethod(
        m_peer, [&] { shown = m_peer->shown; }, Qt::BlockingQueuedConnection);
    return shown;
}

QList<uint> TestNotificationService::closed() const
{
    QList<uint> closed;
    QMetaObject::invokeMethod(
        m_peer, [&] { closed = m_peer->closed; }, Qt::BlockingQueuedConnection);
    return closed;
}

void TestNotificationService::click(uint id, const QString &action)
{
    QMetaObject::invokeMethod(
        m_peer,
        [&] {
            // Both signals are emitted from the peer's thread, the action first and then the
            // closing; `id` and `action` are captured by reference, which the blocking call keeps
            // valid.
            Q_EMIT m_peer->ActionInvoked(id, action);
            Q_EMIT m_peer->NotificationClosed(id, 2);
        },
        Qt::BlockingQueuedConnection);
}

void TestNotificationService::holdAnswers()
{
    // Only calls that arrive after this returns are held.
    QMetaObject::invokeMethod(
        m_peer, [this] { m_peer->holding = true; }, Qt::BlockingQueuedConnection);
}

void TestNotificationService::answerHeld()
{
    QMetaObject::invokeMethod(
        m_peer, [this] { m_peer->answerHeld(); }, Qt::BlockingQueuedConnection);
}

int TestNotificationService::held() const
{
    int held = 0;
    QMetaObject::invokeMethod(
        m_peer, [&] { held = int(m_peer->held.size()); }, Qt::BlockingQueuedConnection);
    return held;
}

int TestNotificationService::questions() const
{
    int questions = 0;
    QMetaObject::invokeMethod(
        m_peer, [&] { questions = m_peer->questions; }, Qt::BlockingQueuedConnection);
    return questions;
}
