// SPDX-License-Identifier: GPL-3.0-or-later
#include "RtnetlinkMessages.h"

#include <cerrno>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Linkpace {

namespace {

template<typename T> T readAt(const char *at)
{
    T value; // the reply may be unaligned for T
    std::memcpy(&value, at, sizeof value);
    return value;
}

QString errorText(int number)
{
    // The C library's text for an errno value, converted from the local encoding.
    return QString::fromLocal8Bit(std::strerror(number));
}

} // namespace

std::optional<bool> forEachRtnetlinkMessage(QByteArrayView reply, qsizetype fixedSize,
                                            const RtnetlinkMessageHandler &message)
{
    const char *at = reply.data();
    qsizetype left = reply.size();
    // Needs a whole nlmsghdr left; fewer trailing bytes end the loop and are refused by the check
    // after it.
    while (left >= qsizetype(sizeof(nlmsghdr))) {
        const auto header = readAt<nlmsghdr>(at);
        // A length below the header or past the bytes left is malformed, and nothing after it is
        // read.
        if (header.nlmsg_len < sizeof(nlmsghdr) || qsizetype(header.nlmsg_len) > left)
            return std::nullopt;
        // NLMSG_DONE ends the dump even if more bytes follow it in this part.
        if (header.nlmsg_type == NLMSG_DONE)
            return true;
        // Any NLMSG_ERROR, whatever code it carries, makes the answer absent.
        if (header.nlmsg_type == NLMSG_ERROR)
            return std::nullopt;
        // Both offsets are rounded up to netlink alignment: for rtmsg (12 bytes) the fixed header
        // starts at 16 and the attributes at 28.
        const qsizetype bodyStart = NLMSG_ALIGN(sizeof(nlmsghdr));
        const qsizetype attributesStart = bodyStart + NLMSG_ALIGN(fixedSize);
        // A message too short for its fixed header is skipped, not refused.
        if (qsizetype(header.nlmsg_len) >= attributesStart) {
            message(header.nlmsg_type, QByteArrayView(at + bodyStart, fixedSize),
                    QByteArrayView(at + attributesStart, header.nlmsg_len - attributesStart));
        }
        // Clamped so the padding after the last message cannot take left below zero: a length of
        // 30 with 30 bytes left aligns to 32 but steps 30.
        const qsizetype step = std::min<qsizetype>(NLMSG_ALIGN(header.nlmsg_len), left);
        at += step;
        left -= step;
    }
    if (left != 0)
        return std::nullopt;
    // The part was read through without NLMSG_DONE: more parts of the dump follow.
    return false;
}

bool forEachRtnetlinkAttribute(
    QByteArrayView attributes,
    const std::function<void(quint16 type, QByteArrayView data)> &attribute)
{
    const char *at = attributes.data();
    qsizetype left = attributes.size();
    while (left >= qsizetype(sizeof(rtattr))) {
        const auto header = readAt<rtattr>(at);
        // Same rule as for messages: a length below the header or past the bytes left is
        // malformed.
        if (header.rta_len < sizeof(rtattr) || header.rta_len > left)
            return false;
        // NLA_TYPE_MASK clears the nested and byte-order flag bits, so handlers compare with the
        // plain attribute constants.
        attribute(header.rta_type & NLA_TYPE_MASK,
                  QByteArrayView(at + RTA_LENGTH(0), header.rta_len - RTA_LENGTH(0)));
        const qsizetype step = std::min<qsizetype>(RTA_ALIGN(header.rta_len), left);
        at += step;
        left -= step;
    }
    // Trailing bytes too few for an rtattr header are ignored here, unlike the message reader.
    return true;
}

RtnetlinkSocket::RtnetlinkSocket()
    : m_buffer(65536, Qt::Uninitialized) // above the largest dump part the kernel sends
{ }

RtnetlinkSocket::~RtnetlinkSocket()
{
    close();
}

void RtnetlinkSocket::close()
{
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1; // a fresh socket next time: nothing stale is read
}

bool RtnetlinkSocket::dump(quint16 type, QByteArrayView body, const ReplyHandler &reply,
                           QString *error)
{
    if (m_socket < 0) {
        // Opened on the first dump, and again after any failure has closed it.
        m_socket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
        if (m_socket < 0) {
            *error = errorText(errno);
            return false;
        }
    }
    // NLMSG_LENGTH adds the aligned 16-byte header: a 16-byte ifinfomsg body gives a 32-byte
    // request.
    QByteArray request(NLMSG_LENGTH(body.size()), '\0');
    nlmsghdr header = {};
    header.nlmsg_len = quint32(request.size());
    header.nlmsg_type = type;
    header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    header.nlmsg_seq = ++m_sequence;
    std::memcpy(request.data(), &header, sizeof header);
    std::memcpy(request.data() + NLMSG_LENGTH(0), body.data(), size_t(body.size()));
    sockaddr_nl kernel = {};
    // nl_pid stays 0, which addresses the kernel.
    kernel.nl_family = AF_NETLINK;
    if (::sendto(m_socket, request.constData(), size_t(request.size()), 0,
                 reinterpret_cast<sockaddr *>(&kernel), sizeof kernel)
        < 0) {
        *error = errorText(errno);
        close();
        return false;
    }
    for (;;) {
        // MSG_TRUNC answers the full size of a part, so a part too big for the buffer shows.
        const ssize_t count = ::recv(m_socket, m_buffer.data(), size_t(m_buffer.size()), MSG_TRUNC);
        // An interrupted read is simply retried.
        if (count < 0 && errno == EINTR)
            continue;
        // A zero count, or one above the buffer (the part was truncated), fails; closing means no
        // leftover part of this dump is read by the next one.
        if (count <= 0 || count > m_buffer.size()) {
            *error =
                count < 0 ? errorText(errno) : QStringLiteral("the kernel's reply does not fit");
            close();
            return false;
        }
        // Each received part goes to the handler separately; the loop ends only when a part
        // carries NLMSG_DONE or something fails.
        const auto done = reply(QByteArrayView(m_buffer.constData(), count));
        if (!done) {
            *error = QStringLiteral("the kernel's reply is malformed or refused");
            close();
            return false;
        }
        // false: the dump is not finished, so the next part is read.
        if (*done)
            return true;
    }
}

} // namespace Linkpace
