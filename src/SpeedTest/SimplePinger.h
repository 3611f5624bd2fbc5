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

class SimplePinger;

// Receives a pinger's round trips, on the thread that started it (the main thread).
class SimplePingerDelegate
{
public:
    virtual ~SimplePingerDelegate() = default;
    virtual void didReportLatency(SimplePinger *pinger, int latencyMs) = 0;
    // The pinger cannot run: its host did not resolve or no ICMP socket may be opened.
    virtual void didFailToStart(SimplePinger *) { }
};

// Times ICMP echo round trips to one host: one echo every half second, never more than one
// outstanding, each round trip reported in whole milliseconds (truncated). There is no reply
// timeout: a lost echo silences the pinger until it is stopped.
class SimplePinger final : public QObject, public IcmpEchoClientDelegate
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
    // Not owned; must outlive the pinger or be cleared.
    void setDelegate(SimplePingerDelegate *delegate) { m_delegate = delegate; }

    void start();
    void stop();

    void icmpEchoClientDidStart(IcmpEchoClient *client, const QHostAddress &address) override;
    void icmpEchoClientDidFail(IcmpEchoClient *client, const QString &error) override;
    void icmpEchoClientDidSendPacket(IcmpEchoClient *client, const QByteArray &packet,
                                     quint16 sequence) override;
    void icmpEchoClientDidFailToSendPacket(IcmpEchoClient *client, const QByteArray &packet,
                                           quint16 sequence, const QString &error) override;
    void icmpEchoClientDidReceiveReply(IcmpEchoClient *client, const QByteArray &packet,
                                       quint16 sequence) override;
    void icmpEchoClientDidReceiveUnexpectedPacket(IcmpEchoClient *client,
                                                  const QByteArray &packet) override;

private:
    void sendPingIfIdle();

    const std::unique_ptr<IcmpEchoClient> m_pinger;
    SimplePingerDelegate *m_delegate = nullptr;
    // Running while one echo is outstanding.
    std::optional<QElapsedTimer> m_startTime;
    const QString m_hostName;
    std::unique_ptr<QTimer> m_timer;
};

} // namespace Linkpace
