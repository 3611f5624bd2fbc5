// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusNotifierWatcher.h"

#include <QDBusMessage>

namespace Linkpace {

StatusNotifierWatcher::StatusNotifierWatcher(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{
    // Only departures are watched: each name that leaves the bus calls ownerGone.
    m_owners.setConnection(m_bus);
    m_owners.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(&m_owners, &QDBusServiceWatcher::serviceUnregistered, this,
            &StatusNotifierWatcher::ownerGone);
}

bool StatusNotifierWatcher::claim()
{
    // Both the object and the well-known name must register; false if either fails.
    return m_bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                                QDBusConnection::ExportAllProperties
                                    | QDBusConnection::ExportScriptableSlots
                                    | QDBusConnection::ExportScriptableSignals)
        && m_bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

void StatusNotifierWatcher::RegisterStatusNotifierItem(const QString &serviceOrPath)
{
    // Items name their bus name (then on the usual path), or only their path on the caller's
    // connection.
    const bool isPath = serviceOrPath.startsWith(u'/');
    // message() is the incoming call, so service() is the caller's unique name; for example, path
    // "/Item" from ":1.42" becomes ":1.42/Item".
    const QString service = isPath ? message().service() : serviceOrPath;
    const QString item = service + (isPath ? serviceOrPath : QStringLiteral("/StatusNotifierItem"));
    // A repeated registration is ignored and emits no second signal.
    if (m_items.contains(item))
        return;
    m_items.append(item);
    m_owners.addWatchedService(service);
    Q_EMIT StatusNotifierItemRegistered(item);
}

void StatusNotifierWatcher::RegisterStatusNotifierHost(const QString &service)
{
    if (m_hosts.contains(service))
        return;
    m_hosts.append(service);
    m_owners.addWatchedService(service);
    Q_EMIT StatusNotifierHostRegistered();
}

void StatusNotifierWatcher::ownerGone(const QString &service)
{
    m_owners.removeWatchedService(service);
    // A copy is iterated because removeOne changes m_items inside the loop.
    const QStringList items = m_items;
    for (const QString &item : items) {
        // The text before the first '/' is the bus name, since each item is stored as name plus
        // path; ":1.42/StatusNotifierItem" gives ":1.42".
        if (item.section(u'/', 0, 0) == service) {
            m_items.removeOne(item);
            Q_EMIT StatusNotifierItemUnregistered(item);
        }
    }
    // A departing name may have been a host as well as an item owner, so both lists are checked.
    if (m_hosts.removeOne(service))
        Q_EMIT StatusNotifierHostUnregistered();
}

} // namespace Linkpace
