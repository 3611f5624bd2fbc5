// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopNotifications.h"

#include "AppIdentity.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace Linkpace {

namespace {

// The bus name, object path and interface that desktop notification services use.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// Runs `then` with the reply once it came or the deadline passed.
template<typename Reply>
void whenAnswered(const QDBusPendingCall &call, QObject *receiver,
                  std::function<void(const Reply &)> then)
{
    // The watcher is a child of the receiver, and the receiver is the connection's context, so the
    // callback never runs after the receiver is destroyed; deleteLater frees the watcher once it
    // has finished.
    auto *watcher = new QDBusPendingCallWatcher(call, receiver);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, receiver,
                     [then = std::move(then)](QDBusPendingCallWatcher *finished) {
                         finished->deleteLater();
                         then(Reply(*finished));
                     });
}

} // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{
    // Naming the service makes the bus deliver its signals only, not another peer's forgeries.
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint)));
    m_owner.setConnection(m_bus);
    m_owner.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    m_owner.addWatchedService(kService);
    // The cached capabilities are dropped unless the new owner is the very peer that answered, so
    // a service replacement makes the next call ask again.
    connect(&m_owner, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                // Told late, the owner that answered may be the new one.
                if (newOwner != m_capabilitiesOwner) {
                    m_capabilities.reset();
                    m_capabilitiesOwner.clear();
                }
            });
}

DesktopNotifications &DesktopNotifications::shared()
{
    // Created on the first call, on the session bus, and shared from then on.
    static DesktopNotifications notifications(QDBusConnection::sessionBus());
    return notifications;
}

void DesktopNotifications::withCapabilities(QObject *context,
                                            std::function<void(const Capabilities &)> then)
{
    // When context is destroyed before the queued call runs, Qt drops the call and `then` is never
    // run.
    if (m_capabilities) {
        // Answered as the service's answer would be: later, on this thread.
        QMetaObject::invokeMethod(
            context,
            [then = std::move(then), capabilities = m_capabilities] { then(capabilities); },
            Qt::QueuedConnection);
        return;
    }
    // Only the first waiter sends GetCapabilities; later callers join the list and get the same
    // answer.
    m_waiting.append({context, std::move(then)});
    if (m_waiting.size() > 1)
        return; // already asked
    const QDBusMessage ask = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                            QStringLiteral("GetCapabilities"));
    whenAnswered<QDBusPendingReply<QStringList>>(
        m_bus.asyncCall(ask, kAnswerMs), this, [this](const QDBusPendingReply<QStringList> &reply) {
            // A failed reply is not cached, so the next call asks again; every waiter gets an
            // absent value this time.
            const Capabilities capabilities =
                reply.isValid() ? Capabilities(reply.value()) : std::nullopt;
            if (capabilities) {
                m_capabilities = capabilities;
                // The reply's service is the answering peer's unique name, which the owner watcher
                // compares against.
                m_capabilitiesOwner = reply.reply().service();
            }
            // The list is emptied before any callback runs, so a callback that asks again starts a
            // fresh request. A waiter whose context tests false is skipped.
            for (const auto &[waiting, then] : std::exchange(m_waiting, {})) {
                if (waiting)
                    then(capabilities);
            }
        });
}

void DesktopNotifications::checkAuthorization(QObject *context, Answer answer)
{
    withCapabilities(context ? context : this,
                     [answer = std::move(answer)](const Capabilities &capabilities) {
                         // True exactly when the service answered with its capabilities.
                         answer(capabilities.has_value());
                     });
}

void DesktopNotifications::send(const Notification &notification, QObject *context, Answer taken)
{
    // Each send gets its own key; close() removes the key, which cancels a send still waiting for
    // capabilities or for its Notify reply.
    const quint64 sending = ++m_sent;
    m_sending.insert(sending, notification.identifier);
    QPointer<QObject> caller = context ? context : this;
    // The capabilities callback runs in this object's context, so the send is decided here even
    // when the caller is already gone; `caller` only guards the call to `taken`.
    withCapabilities(this, [=, this](const Capabilities &capabilities) {
        if (!m_sending.contains(sending))
            return; // taken back before it went
        if (!capabilities) {
            m_sending.remove(sending);
            if (caller && taken)
                taken(false);
            return;
        }
        notify(sending, notification, *capabilities, caller, taken);
    });
}

void DesktopNotifications::notify(quint64 sending, const Notification &notification,
                                  const QStringList &capabilities, QPointer<QObject> context,
                                  Answer taken)
{
    // With body markup, the body is HTML-escaped so that it is shown as literal text.
    const QString body = capabilities.contains(QStringLiteral("body-markup"))
        ? notification.body.toHtmlEscaped()
        : notification.body;
    QStringList actions;
    // Actions go out as a flat list of identifier and title pairs.
    for (const Action &action : notification.actions)
        actions << action.identifier << action.title;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Notify takes the application name, 0 as the id to replace (a new notification), the
    // application id as the icon, the title and the body, the actions, a desktop-entry hint, and
    // −1 as the timeout, which leaves the expiry to the server.
    call << kApplicationName << uint(0) << kApplicationId << notification.title << body << actions
         << QVariantMap {{QStringLiteral("desktop-entry"), kApplicationId}} << int(-1);
    whenAnswered<QDBusPendingReply<uint>>(
        m_bus.asyncCall(call, kAnswerMs), this,
        [this, sending, context, taken = std::move(taken)](const QDBusPendingReply<uint> &reply) {
            const auto identifier = m_sending.constFind(sending);
            const bool takenBack = identifier == m_sending.cend();
            // When the notification was taken back while Notify was in flight, it is closed as
            // soon as the server has shown it.
            if (reply.isValid() && takenBack) {
                QDBusMessage close = QDBusMessage::createMethodCall(
                    kService, kPath, kInterface, QStringLiteral("CloseNotification"));
                close << reply.value();
                m_bus.send(close);
            } else if (reply.isValid()) {
                // The server's id is mapped to the caller's identifier, so actions and closes can
                // be matched to it later.
                m_shown.insert(reply.value(), *identifier);
            }
            m_sending.remove(sending);
            // A notification that was taken back gets no answer.
            if (!takenBack && context && taken)
                taken(reply.isValid());
        });
}

void DesktopNotifications::close(const QString &identifier)
{
    // Sends still pending for the identifier are dropped; their replies then close whatever the
    // server shows.
    m_sending.removeIf([&identifier](QHash<quint64, QString>::iterator sending) {
        return sending.value() == identifier;
    });
    // Every shown notification with this identifier is closed, which may be several.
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
    // The reason the server gives for closing is ignored; the id is simply forgotten, so later
    // actions for it are not reported.
    m_shown.remove(id);
}

} // namespace Linkpace
