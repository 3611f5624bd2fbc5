// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrivateBus.h"

#include <QDeadlineTimer>

PrivateBus::PrivateBus()
{
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (!m_daemon.waitForStarted())
        return;
    const QDeadlineTimer deadline(30000);
    while (!m_daemon.canReadLine() && !deadline.hasExpired())
        m_daemon.waitForReadyRead(int(deadline.remainingTime()));
    m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
}

PrivateBus::~PrivateBus()
{
    for (const QString &connection : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(connection);
    m_daemon.terminate();
    m_daemon.waitForFinished();
}

QDBusConnection PrivateBus::connect(const QString &name)
{
    // Qt hands out connections by name: tie the name to this bus, so a later bus never gets a
    // connection to an earlier, stopped one.
    const QString connection = m_address + u'#' + name;
    if (!m_connections.contains(connection))
        m_connections.append(connection);
    return QDBusConnection::connectToBus(m_address, connection);
}
