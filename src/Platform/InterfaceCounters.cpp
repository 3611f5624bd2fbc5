#include "InterfaceCounters.h"

#include <cerrno>
#include <cstring>
#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Linkpace {

namespace {

QString errorText(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

// Copies a struct out of a byte run that may be unaligned.
template<typename T> T readAt(const char *at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

std::optional<bool> addRtnetlinkStats(QByteArrayView reply, TrafficTotals &totals)
{
    const char *at = reply.data();
    qsizetype left = reply.size();
    while (left >= qsizetype(sizeof(nlmsghdr))) {
        const auto header = readAt<nlmsghdr>(at);
        if (header.nlmsg_len < sizeof(nlmsghdr) || header.nlmsg_len > quint64(left))
            return std::nullopt;
        if (header.nlmsg_type == NLMSG_DONE)
            return true;
        if (header.nlmsg_type == NLMSG_ERROR)
            return std::nullopt;
        const qsizetype headerSize =
            NLMSG_ALIGN(sizeof(nlmsghdr)) + NLMSG_ALIGN(sizeof(if_stats_msg));
        if (header.nlmsg_type == RTM_NEWSTATS && qsizetype(header.nlmsg_len) >= headerSize) {
            const char *attribute = at + headerSize;
            qsizetype attributesLeft = qsizetype(header.nlmsg_len) - headerSize;
            while (attributesLeft >= qsizetype(sizeof(rtattr))) {
                const auto attributeHeader = readAt<rtattr>(attribute);
                if (attributeHeader.rta_len < sizeof(rtattr)
                    || attributeHeader.rta_len > attributesLeft)
                    return std::nullopt;
                if (attributeHeader.rta_type == IFLA_STATS_LINK_64
                    && attributeHeader.rta_len >= RTA_LENGTH(sizeof(rtnl_link_stats64))) {
                    const auto stats = readAt<rtnl_link_stats64>(attribute + RTA_LENGTH(0));
                    totals.receivedBytes += stats.rx_bytes;
                    totals.sentBytes += stats.tx_bytes;
                }
                const qsizetype step = RTA_ALIGN(attributeHeader.rta_len);
                attribute += step;
                attributesLeft -= step;
            }
        }
        const qsizetype step = std::min<qsizetype>(NLMSG_ALIGN(header.nlmsg_len), left);
        at += step;
        left -= step;
    }
    if (left != 0)
        return std::nullopt;
    return false;
}

RtnetlinkCounters::RtnetlinkCounters()
    : m_buffer(65536, Qt::Uninitialized) // above the largest dump part the kernel sends
{ }

RtnetlinkCounters::~RtnetlinkCounters()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

std::optional<TrafficTotals> RtnetlinkCounters::totals(QString *error)
{
    if (m_socket < 0) {
        m_socket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
        if (m_socket < 0) {
            *error = errorText(errno);
            return std::nullopt;
        }
    }
    struct
    {
        nlmsghdr header;
        if_stats_msg body;
    } request = {};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = RTM_GETSTATS;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.header.nlmsg_seq = ++m_sequence;
    request.body.family = AF_UNSPEC;
    request.body.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
    sockaddr_nl kernel = {};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(m_socket, &request, sizeof request, 0, reinterpret_cast<sockaddr *>(&kernel),
                 sizeof kernel)
        < 0) {
        *error = errorText(errno);
        ::close(m_socket); // a fresh socket next time
        m_socket = -1;
        return std::nullopt;
    }
    TrafficTotals totals;
    for (;;) {
        // MSG_TRUNC answers the full size of a part, so a part too big for the buffer shows.
        const ssize_t count = ::recv(m_socket, m_buffer.data(), size_t(m_buffer.size()), MSG_TRUNC);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0 || count > m_buffer.size()) {
            *error = count < 0 ? errorText(errno)
                               : QStringLiteral("the kernel's statistics reply does not fit");
            ::close(m_socket);
            m_socket = -1;
            return std::nullopt;
        }
        const auto done = addRtnetlinkStats(QByteArrayView(m_buffer.constData(), count), totals);
        if (!done) {
            *error = QStringLiteral("the kernel's statistics reply is malformed or refused");
            ::close(m_socket);
            m_socket = -1;
            return std::nullopt;
        }
        if (*done)
            return totals;
    }
}

} // namespace Linkpace
