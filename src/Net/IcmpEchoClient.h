// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

namespace Linkpace {

class IcmpEchoClient;

// Receives an ICMP echo client's reports. Every call comes on the thread that started the
// client, from its event loop, except the two send reports, which come before sendPing()
// returns. None comes after the client is stopped.
class IcmpEchoClientDelegate
{
public:
    virtual ~IcmpEchoClientDelegate() = default;

    virtual void icmpEchoClientDidStart(IcmpEchoClient *client, const QHostAddress &address) = 0;
    // The name did not resolve or no ICMP socket could be opened; the client is not running.
    virtual void icmpEchoClientDidFail(IcmpEchoClient *client, const QString &error) = 0;
    virtual void icmpEchoClientDidSendPacket(IcmpEchoClient *client, const QByteArray &packet,
                                             quint16 sequence) = 0;
    virtual void icmpEchoClientDidFailToSendPacket(IcmpEchoClient *client, const QByteArray &packet,
                                                   quint16 sequence, const QString &error) = 0;
    // An echo reply from the pinged address to one of this client's outstanding requests.
    virtual void icmpEchoClientDidReceiveReply(IcmpEchoClient *client, const QByteArray &packet,
                                               quint16 sequence) = 0;
    virtual void icmpEchoClientDidReceiveUnexpectedPacket(IcmpEchoClient *client,
                                                          const QByteArray &packet) = 0;
};

// Sends ICMP or ICMPv6 echo requests to one host (a name or a numeric address). The delegate
// is not owned and must outlive the client or be cleared first.
class IcmpEchoClient : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString hostName() const = 0;
    virtual void setDelegate(IcmpEchoClientDelegate *delegate) = 0;
    // Resolves the host asynchronously, opens a socket of the address's family, then reports
    // started or failed.
    virtual void start() = 0;
    // Sends one echo request with the client's default payload; only after started.
    virtual void sendPing() = 0;
    // Closes the socket; nothing is reported after it.
    virtual void stop() = 0;
};

} // namespace Linkpace
