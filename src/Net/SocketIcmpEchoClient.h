// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "IcmpEchoClient.h"
#include "IcmpPacket.h"

#include <QSet>

#include <functional>
#include <memory>

class QHostInfo;
class QSocketNotifier;

namespace Linkpace {

// The echo client over Linux sockets. It opens an unprivileged ping socket (SOCK_DGRAM) and
// falls back to a raw socket when that is refused (the group is outside
// net.ipv4.ping_group_range). On a ping socket the kernel owns the identifier and only hands
// over replies to it; on a raw socket every ICMP message arrives, so the identifier, the
// sequence, the source and (for ICMP) the checksum are checked here. A reply counts only for a
// sequence that is still outstanding in the local send table, never by what the payload says.
class SocketIcmpEchoClient final : public IcmpEchoClient
{
    Q_OBJECT

public:
    // Starts a lookup of `name` whose result goes to `done` from `context`'s event loop, and
    // answers its id for QHostInfo::abortHostLookup(). A test passes its own to watch lookups.
    using HostLookup = std::function<int(const QString &name, QObject *context,
                                         std::function<void(const QHostInfo &)> done)>;

    // `lookup`: empty for QHostInfo::lookupHost(). A numeric host (IPv4 or IPv6) is never
    // looked up.
    explicit SocketIcmpEchoClient(const QString &hostName, QObject *parent = nullptr,
                                  HostLookup lookup = {});
    ~SocketIcmpEchoClient() override;

    QString hostName() const override { return m_hostName; }
    void start() override;
    void sendPing() override;
    void stop() override;

    // Whether the running client fell back to a raw socket.
    bool usesRawSocket() const { return m_raw; }

private:
    void resolved(const QHostAddress &address);
    void fail(const QString &error);
    bool openSocket(QString *error);
    void readDatagrams();
    void closeSocket();

    QString m_hostName;
    HostLookup m_lookup;
    QHostAddress m_address;
    IcmpPacket::Family m_family = IcmpPacket::Family::V4;
    int m_fd = -1;
    bool m_raw = false;
    bool m_running = false;
    int m_lookupId = -1;
    quint64 m_round = 0; // tells a start's queued report from a later start's
    quint16 m_identifier = 0;
    quint16 m_nextSequence = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    // Sequences sent and not yet answered; a reply to any other is unexpected (a duplicate, a
    // stray, a forgery). Bounded: a sequence 1024 sends old is forgotten.
    QSet<quint16> m_outstanding;
};

} // namespace Linkpace
