// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimplePinger.h"

#include "Net/SocketIcmpEchoClient.h"
#include "Platform/Console.h"

#include <QTimer>

namespace Linkpace {

namespace {
// A tick that comes while an echo is outstanding sends nothing.
constexpr int kSendIntervalMs = 500;
}

SimplePinger::ClientFactory SimplePinger::socketClients()
{
    return [](const QString &host) { return std::make_unique<SocketIcmpEchoClient>(host); };
}

SimplePinger::SimplePinger(const QString &hostName, const ClientFactory &makeClient,
                           QObject *parent)
    : QObject(parent), m_pinger(makeClient(hostName)), m_hostName(hostName)
{
    // Direct: a report is handled within the client's call, on the thread that started it, so a
    // send report is in before sendPing() returns.
    connect(m_pinger.get(), &IcmpEchoClient::icmpEchoClientDidStart, this,
            &SimplePinger::icmpEchoClientDidStart, Qt::DirectConnection);
    connect(m_pinger.get(), &IcmpEchoClient::icmpEchoClientDidFail, this,
            &SimplePinger::icmpEchoClientDidFail, Qt::DirectConnection);
    connect(m_pinger.get(), &IcmpEchoClient::icmpEchoClientDidSendPacket, this,
            &SimplePinger::icmpEchoClientDidSendPacket, Qt::DirectConnection);
    connect(m_pinger.get(), &IcmpEchoClient::icmpEchoClientDidFailToSendPacket, this,
            &SimplePinger::icmpEchoClientDidFailToSendPacket, Qt::DirectConnection);
    connect(m_pinger.get(), &IcmpEchoClient::icmpEchoClientDidReceiveReply, this,
            &SimplePinger::icmpEchoClientDidReceiveReply, Qt::DirectConnection);
}

SimplePinger::~SimplePinger()
{
    // Stopping the client and deleting the timer here means no send is started while the members
    // are torn down.
    stop();
}

void SimplePinger::start()
{
    m_pinger->start();
}

void SimplePinger::stop()
{
    m_pinger->stop();
    // Deleting the timer ends the sends, but a pending m_startTime is kept.
    m_timer.reset();
}

void SimplePinger::icmpEchoClientDidStart()
{
    Console::print(QStringLiteral("didStartWithAddress ") + m_hostName);
    // The first echo goes out one interval after the start.
    m_timer = std::make_unique<QTimer>(this);
    m_timer->setInterval(kSendIntervalMs);
    m_timer->setTimerType(Qt::PreciseTimer); // a coarse 0.5 s timer may drift by 25 ms
    connect(m_timer.get(), &QTimer::timeout, this, &SimplePinger::sendPingIfIdle);
    m_timer->start();
}

void SimplePinger::icmpEchoClientDidFail()
{
    // The client and the timer are stopped before the failure is told.
    stop();
    Q_EMIT didFailToStart(this);
}

void SimplePinger::sendPingIfIdle()
{
    if (!m_startTime)
        m_pinger->sendPing();
}

void SimplePinger::icmpEchoClientDidSendPacket()
{
    // Through the direct connection this runs inside sendPing(), so timing starts as the packet
    // leaves.
    m_startTime.emplace();
    m_startTime->start();
}

void SimplePinger::icmpEchoClientDidFailToSendPacket()
{
    // A failed send leaves no echo outstanding, so the next tick tries again.
    m_startTime.reset();
}

void SimplePinger::icmpEchoClientDidReceiveReply()
{
    // A reply with no echo outstanding, such as a second copy, is ignored.
    if (!m_startTime)
        return;
    const qint64 elapsedNs = m_startTime->nsecsElapsed();
    m_startTime.reset();
    // Whole milliseconds, truncated: 12.9 ms is reported as 12.
    Q_EMIT didReportLatency(this, int(elapsedNs / 1000000));
}

} // namespace Linkpace
