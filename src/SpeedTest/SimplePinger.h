// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Net/IcmpEchoClient.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace Linkpace {

// Times ICMP echo round trips to one host: one echo every half second, never more than one
// outstanding, each round trip reported in whole milliseconds (truncated). There is no reply
// timeout: a lost echo silences the pinger until it is stopped.
class SimplePinger final : public QObject
{
    Q_OBJECT

public:
    using ClientFactory = std::function<std::unique_ptr<IcmpEchoClient>(const QString &host)>;
    // Clients over the system's ICMP sockets.
    static ClientFactory socketClients();

    explicit SimplePinger(const QString &hostName,
                          const ClientFactory &makeClient = socketClients(),
                          QObject *parent = nullptr);
    ~SimplePinger() override;

    QString hostName() const { return m_hostName; }
    IcmpEchoClient *pinger() const { return m_pinger.get(); }

    void start();
    void stop();

Q_SIGNALS:
    // Both on the thread that started the pinger (the main thread), from within its client's
    // report.
    void didReportLatency(SimplePinger *pinger, int latencyMs);
    // The pinger cannot run: its host did not resolve or no ICMP socket may be opened.
    void didFailToStart(SimplePinger *pinger);

private:
    void icmpEchoClientDidStart();
    void icmpEchoClientDidFail();
    void icmpEchoClientDidSendPacket();
    void icmpEchoClientDidFailToSendPacket();
    void icmpEchoClientDidReceiveReply();
    void sendPingIfIdle();

    const std::unique_ptr<IcmpEchoClient> m_pinger;
    // Running while one echo is outstanding.
    std::optional<QElapsedTimer> m_startTime;
    const QString m_hostName;
    std::unique_ptr<QTimer> m_timer;
};

} // namespace Linkpace
