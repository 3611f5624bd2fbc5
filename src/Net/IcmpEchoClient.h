// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

namespace Linkpace {

// Sends ICMP or ICMPv6 echo requests to one host (a name or a numeric address) and tells of them
// through its signals. Every signal is emitted on the thread that started the client, from its
// event loop, except the two send reports, which come before sendPing() returns. None comes after
// the client is stopped. A receiver connected directly may stop the client from any of them.
class IcmpEchoClient : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QString hostName() const = 0;
    // Resolves the host asynchronously, opens a socket of the address's family, then reports
    // started or failed.
    virtual void start() = 0;
    // Sends one echo request with the client's default payload; only after started.
    virtual void sendPing() = 0;
    // Closes the socket; nothing is reported after it.
    virtual void stop() = 0;

Q_SIGNALS:
    void icmpEchoClientDidStart(IcmpEchoClient *client, const QHostAddress &address);
    // The name did not resolve or no ICMP socket could be opened; the client is not running.
    void icmpEchoClientDidFail(IcmpEchoClient *client, const QString &error);
    void icmpEchoClientDidSendPacket(IcmpEchoClient *client, const QByteArray &packet,
                                     quint16 sequence);
    void icmpEchoClientDidFailToSendPacket(IcmpEchoClient *client, const QByteArray &packet,
                                           quint16 sequence, const QString &error);
    // An echo reply from the pinged address to one of this client's outstanding requests.
    void icmpEchoClientDidReceiveReply(IcmpEchoClient *client, const QByteArray &packet,
                                       quint16 sequence);
    void icmpEchoClientDidReceiveUnexpectedPacket(IcmpEchoClient *client, const QByteArray &packet);
};

} // namespace Linkpace
