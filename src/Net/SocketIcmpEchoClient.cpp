// SPDX-License-Identifier: GPL-3.0-or-later
#include "SocketIcmpEchoClient.h"

#include <QHostInfo>
#include <QRandomGenerator>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <net/if.h>
#include <netinet/icmp6.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Linkpace {

namespace {

// The echo payload holds 56 bytes, counting 0, 1, …, 55.
constexpr int kPayloadSize = 56;
// Sending sequence s forgets s − 1024 modulo 65536. For example, sending 1030 drops 6, and sending
// 5 drops 65517.
constexpr int kOutstandingLimit = 1024;

const QByteArray &defaultPayload()
{
    // Built once, on first use; C++ makes the initialisation of this local static happen only
    // once, even across threads.
    static const QByteArray payload = [] {
        QByteArray bytes(kPayloadSize, '\0');
        for (int i = 0; i < kPayloadSize; ++i)
            bytes[i] = char(i);
        return bytes;
    }();
    return payload;
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The socket address of a host address; its length, or 0 for an address of no IP family.
socklen_t toSockaddr(const QHostAddress &address, sockaddr_storage *storage)
{
    // Zeroing leaves the port, the flow info and, without a scope, the scope id at 0.
    std::memset(storage, 0, sizeof(*storage));
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto *in = reinterpret_cast<sockaddr_in *>(storage);
        in->sin_family = AF_INET;
        // toIPv4Address answers in host byte order, while sin_addr needs network order.
        in->sin_addr.s_addr = htonl(address.toIPv4Address());
        return sizeof(sockaddr_in);
    }
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto *in6 = reinterpret_cast<sockaddr_in6 *>(storage);
        in6->sin6_family = AF_INET6;
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&in6->sin6_addr, bytes.c, sizeof(bytes.c));
        // A scope given as an interface name is turned into its index; if_nametoindex answers 0
        // for a name it does not know.
        if (!address.scopeId().isEmpty())
            in6->sin6_scope_id = if_nametoindex(address.scopeId().toLocal8Bit().constData());
        return sizeof(sockaddr_in6);
    }
    return 0;
}

// Both scope ids are cleared, so a reply matches whatever scope the source address carries.
// StrictConversion keeps an IPv4 address from matching its IPv4-mapped IPv6 form.
bool sameHost(const sockaddr_storage &from, const QHostAddress &address)
{
    QHostAddress source;
    source.setAddress(reinterpret_cast<const sockaddr *>(&from));
    source.setScopeId({});
    QHostAddress expected = address;
    expected.setScopeId({});
    return source.isEqual(expected, QHostAddress::StrictConversion);
}

} // namespace

// The identifier is drawn from 1 to 65535, since the upper bound is excluded, so it is never 0.
SocketIcmpEchoClient::SocketIcmpEchoClient(const QString &hostName, QObject *parent,
                                           HostLookup lookup)
    : IcmpEchoClient(parent)
    , m_hostName(hostName)
    , m_lookup(std::move(lookup))
    , m_identifier(quint16(QRandomGenerator::global()->bounded(1, 0x10000)))
{ }

SocketIcmpEchoClient::~SocketIcmpEchoClient()
{
    stop();
}

void SocketIcmpEchoClient::start()
{
    // Stopping first aborts any earlier lookup, closes the socket and bumps m_round, so nothing
    // queued by an earlier start can report.
    stop();
    m_running = true;
    // A numeric address is used as it is: QHostInfo would ask for its name (a PTR query), and a
    // slow answer would hold the pinger back. It is still reported from the event loop.
    const QHostAddress numeric(m_hostName);
    // The queued report carries the round of this start; if stop or another start runs before it,
    // the rounds differ and it does nothing.
    if (!numeric.isNull()) {
        QMetaObject::invokeMethod(
            this,
            [this, numeric, round = m_round] {
                if (m_running && round == m_round)
                    resolved(numeric);
            },
            Qt::QueuedConnection);
        return;
    }
    // The id is cleared before anything else, since a finished lookup must not be aborted by a
    // later stop. Only the first address of the answer is used.
    auto done = [this](const QHostInfo &info) {
        m_lookupId = -1;
        if (!m_running)
            return;
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
            fail(info.errorString());
            return;
        }
        resolved(info.addresses().constFirst());
    };
    // The id is kept so that stop can abort a lookup still running.
    m_lookupId = m_lookup ? m_lookup(m_hostName, this, std::move(done))
                          : QHostInfo::lookupHost(m_hostName, this, std::move(done));
}

void SocketIcmpEchoClient::resolved(const QHostAddress &address)
{
    m_address = address;
    // Any protocol other than IPv6 is treated as IPv4.
    m_family = address.protocol() == QAbstractSocket::IPv6Protocol ? IcmpPacket::Family::V6
                                                                   : IcmpPacket::Family::V4;
    QString error;
    if (!openSocket(&error)) {
        fail(error);
        return;
    }
    Q_EMIT icmpEchoClientDidStart(this, m_address);
}

void SocketIcmpEchoClient::fail(const QString &error)
{
    // The client is stopped before the signal, so a receiver sees it stopped and may start it
    // again.
    stop();
    Q_EMIT icmpEchoClientDidFail(this, error);
}

bool SocketIcmpEchoClient::openSocket(QString *error)
{
    const bool v6 = m_family == IcmpPacket::Family::V6;
    const int domain = v6 ? AF_INET6 : AF_INET;
    const int protocol = v6 ? int(IPPROTO_ICMPV6) : int(IPPROTO_ICMP);
    const int flags = SOCK_NONBLOCK | SOCK_CLOEXEC;

    // The ping socket is tried first. Its errno is saved before the raw socket call overwrites it,
    // so the error message can name both causes.
    m_raw = false;
    m_fd = ::socket(domain, SOCK_DGRAM | flags, protocol);
    const int pingError = errno;
    if (m_fd < 0) {
        m_raw = true;
        m_fd = ::socket(domain, SOCK_RAW | flags, protocol);
    }
    if (m_fd < 0) {
        const int rawError = errno;
        *error = QStringLiteral("cannot open an ICMP socket for %1: %2 (ping socket: %3)")
                     .arg(m_address.toString(), errnoText(rawError), errnoText(pingError));
        return false;
    }
    // Raw IPv4 sockets get no filter here; readDatagrams sorts their messages by identifier,
    // sequence and source instead.
    if (m_raw && v6) {
        // Only echo replies; neighbour discovery and the rest stay in the kernel.
        icmp6_filter filter;
        ICMP6_FILTER_SETBLOCKALL(&filter);
        ICMP6_FILTER_SETPASS(ICMP6_ECHO_REPLY, &filter);
        ::setsockopt(m_fd, IPPROTO_ICMPV6, ICMP6_FILTER, &filter, sizeof(filter));
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this,
            &SocketIcmpEchoClient::readDatagrams);
    return true;
}

void SocketIcmpEchoClient::sendPing()
{
    if (m_fd < 0)
        return;
    // As a quint16 the sequence wraps from 65535 to 0.
    const quint16 sequence = m_nextSequence++;
    const QByteArray packet =
        IcmpPacket::echoRequest(m_family, m_identifier, sequence, defaultPayload());
    sockaddr_storage to;
    const socklen_t length = toSockaddr(m_address, &to);
    const ssize_t sent = ::sendto(m_fd, packet.constData(), size_t(packet.size()), 0,
                                  reinterpret_cast<const sockaddr *>(&to), length);
    // A failed or short send uses up its sequence without marking it outstanding, so a reply to it
    // is reported as unexpected.
    if (sent != packet.size()) {
        const QString error = sent < 0 ? errnoText(errno) : QStringLiteral("short send");
        Q_EMIT icmpEchoClientDidFailToSendPacket(this, packet, sequence, error);
        return;
    }
    // Removing sequence − 1024 before inserting keeps the set to at most the 1024 latest
    // sequences, even across wrap-around.
    m_outstanding.remove(quint16(sequence - kOutstandingLimit));
    m_outstanding.insert(sequence);
    Q_EMIT icmpEchoClientDidSendPacket(this, packet, sequence);
}

void SocketIcmpEchoClient::readDatagrams()
{
    // 65536 bytes hold any IP datagram, so recvfrom never cuts a message short.
    char buffer[65536];
    // A receiver may stop the client from any report, which closes m_fd.
    while (m_fd >= 0) {
        sockaddr_storage from;
        // The length is reset on every pass because recvfrom overwrites it with the size of the
        // address it wrote.
        socklen_t fromLength = sizeof(from);
        const ssize_t received = ::recvfrom(m_fd, buffer, sizeof(buffer), 0,
                                            reinterpret_cast<sockaddr *>(&from), &fromLength);
        if (received < 0)
            return; // EAGAIN: drained; any other error: the next datagram may still come
        // Only raw IPv4 sockets deliver the IP header in front of the ICMP message; raw IPv6
        // sockets and ping sockets hand over the ICMP message alone.
        const bool withIpHeader = m_raw && m_family == IcmpPacket::Family::V4;
        const auto message =
            IcmpPacket::parse(m_family, QByteArrayView(buffer, received), withIpHeader);
        // A datagram that does not parse is dropped without any signal.
        if (!message)
            continue;
        // A ping socket's kernel rewrote the identifier to the socket's port and filters by it.
        const bool ours = sameHost(from, m_address) && IcmpPacket::isEchoReply(m_family, *message)
            && (!m_raw || message->identifier == m_identifier)
            && m_outstanding.remove(message->sequence);
        // The sequence is removed last in the chain, so only a reply that passed every other check
        // uses it up; a second reply to the same sequence then finds it gone and is reported as
        // unexpected.
        if (ours)
            Q_EMIT icmpEchoClientDidReceiveReply(this, message->bytes, message->sequence);
        else
            Q_EMIT icmpEchoClientDidReceiveUnexpectedPacket(this, message->bytes);
    }
}

void SocketIcmpEchoClient::closeSocket()
{
    m_notifier.reset();
    // The notifier is destroyed before the descriptor is closed, so it never watches a closed
    // descriptor.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    // Clearing the table makes replies to sends from before a restart count as unexpected.
    m_outstanding.clear();
}

void SocketIcmpEchoClient::stop()
{
    m_running = false;
    // Bumping the round invalidates a queued numeric-address report from the start being stopped.
    ++m_round;
    if (m_lookupId >= 0) {
        // After an abort the lookup's callback is not delivered, so a stopped client never hears
        // of it.
        QHostInfo::abortHostLookup(m_lookupId);
        m_lookupId = -1;
    }
    closeSocket();
}

} // namespace Linkpace
