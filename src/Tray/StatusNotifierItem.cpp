// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusNotifierItem.h"

#include "Platform/AppIdentity.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QPointer>

namespace Linkpace {

namespace {

// The watcher's object path; registerWithWatcher calls it there and uses kWatcherService as both
// the bus name and the interface name.
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

// Where a host says it was clicked. Any client may call: a point beyond every desktop's
// coordinates says as little as none, and is passed on as none.
QPoint clickedAt(int x, int y)
{
    // With kFarthest at 16777215, a click reported at (20000000, 5) falls outside and becomes the
    // null point, while (-1280, 300), on a screen left of the primary one, passes unchanged.
    constexpr int kFarthest = (1 << 24) - 1; // Qt's largest window size
    const auto onADesktop = [](int coordinate) {
        return coordinate >= -kFarthest && coordinate <= kFarthest;
    };
    return onADesktop(x) && onADesktop(y) ? QPoint(x, y) : QPoint();
}

} // namespace

StatusNotifierItem::StatusNotifierItem(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus)), m_title(kApplicationName)
{
    // Registers the custom D-Bus types before anything is exported, so the pixmap and tooltip
    // properties can be marshalled when a host first reads them.
    registerStatusNotifierTypes();
    // Shared by every item in the process and never reset, so each instance gets a bus name of its
    // own: in process 4242 the first ends in -4242-1 and the next in -4242-2.
    static int made = 0;
    m_serviceName = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                        .arg(QCoreApplication::applicationPid())
                        .arg(++made);
    // The && chain stops at the first step that fails. m_exported is true only when the bus is
    // connected and both objects and the name were registered, and it gates the watcher setup
    // below and the cleanup in the destructor.
    m_exported = m_bus.isConnected()
        && m_bus.registerObject(kObjectPath, this,
                                QDBusConnection::ExportAllProperties
                                    | QDBusConnection::ExportScriptableSlots
                                    | QDBusConnection::ExportScriptableSignals)
        && m_bus.registerObject(kMenuPath, &m_menu,
                                QDBusConnection::ExportAllProperties
                                    | QDBusConnection::ExportScriptableSlots
                                    | QDBusConnection::ExportScriptableSignals)
        && m_bus.registerService(m_serviceName);
    if (!m_exported)
        return;
    // A watcher that starts (or restarts) after us knows nothing of the item: tell it again.
    m_watcher.setConnection(m_bus);
    // Owner changes report arrivals and departures alike: an empty new owner means the watcher
    // left the bus.
    m_watcher.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    m_watcher.addWatchedService(kWatcherService);
    connect(&m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                setHasWatcher(!newOwner.isEmpty());
                // A new owner is a fresh watcher that has never heard of this item, so the
                // registration is sent again.
                if (m_hasWatcher)
                    registerWithWatcher();
            });
    // The owner-change signal reports only later changes, so a watcher that is already running
    // needs this first registration. m_hasWatcher is set directly and nothing is emitted, because
    // no one can have connected to the item yet.
    if (m_bus.interface()->isServiceRegistered(kWatcherService)) {
        m_hasWatcher = true;
        registerWithWatcher();
    }
}

StatusNotifierItem::~StatusNotifierItem()
{
    if (!m_exported)
        return;
    // Releases the name before the objects, the reverse of the order they were registered in.
    m_bus.unregisterService(m_serviceName);
    m_bus.unregisterObject(kMenuPath);
    m_bus.unregisterObject(kObjectPath);
}

QString StatusNotifierItem::id() const
{
    return kApplicationId;
}

StatusNotifierToolTip StatusNotifierItem::toolTip() const
{
    // There is no tooltip icon name and there are no tooltip pixmaps: the host shows the item's
    // title as the heading and the body markup beneath it.
    return {QString(), {}, m_title, m_toolTipBody};
}

void StatusNotifierItem::registerWithWatcher()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherService,
                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << m_serviceName;
    // Asynchronous, so neither the constructor nor the owner-change handler waits on the watcher.
    // The pending watcher is a child of the item, so it goes with the item if the reply comes
    // later.
    auto *pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *reply) {
                reply->deleteLater();
                // A refusal or a vanished watcher clears hasWatcher; a successful reply leaves the
                // flag as the caller already set it.
                if (reply->isError())
                    setHasWatcher(false);
            });
}

void StatusNotifierItem::setHasWatcher(bool hasWatcher)
{
    // std::exchange returns the old value, so the signal fires only on a change: a second refusal
    // while the flag is already false emits nothing.
    if (std::exchange(m_hasWatcher, hasWatcher) != hasWatcher)
        Q_EMIT watcherChanged(hasWatcher);
}

void StatusNotifierItem::setActive(bool active)
{
    if (std::exchange(m_active, active) != active)
        Q_EMIT NewStatus(status());
}

void StatusNotifierItem::setTitle(const QString &title)
{
    if (std::exchange(m_title, title) != title)
        Q_EMIT NewTitle();
}

void StatusNotifierItem::setIcon(const QList<StatusNotifierPixmap> &icon)
{
    if (std::exchange(m_icon, icon) != icon)
        Q_EMIT NewIcon();
}

void StatusNotifierItem::setToolTipBody(const QString &body)
{
    if (std::exchange(m_toolTipBody, body) != body)
        Q_EMIT NewToolTip();
}

void StatusNotifierItem::setLabel(const QString &label, const QString &guide)
{
    // Label and guide are compared and sent together, since the guide sets the width the label is
    // shown in.
    if (m_label == label && m_labelGuide == guide)
        return;
    m_label = label;
    m_labelGuide = guide;
    Q_EMIT XAyatanaNewLabel(label, guide);
}

// Every click opens or closes the popover, which holds the item's settings menu.
void StatusNotifierItem::Activate(int x, int y)
{
    Q_EMIT activated(clickedAt(x, y));
}

void StatusNotifierItem::SecondaryActivate(int x, int y)
{
    // Handled like Activate: whichever click a host reports, the same signal goes out.
    Q_EMIT activated(clickedAt(x, y));
}

void StatusNotifierItem::ContextMenu(int x, int y)
{
    // A context-menu request toggles the popover too; the bus menu at kMenuPath serves the panels
    // that draw the menu themselves.
    Q_EMIT activated(clickedAt(x, y));
}

} // namespace Linkpace
