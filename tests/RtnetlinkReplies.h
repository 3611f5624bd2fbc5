// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/RtnetlinkRoute.h"

#include <QByteArray>
#include <QList>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <optional>
#include <sys/socket.h>

// Rtnetlink replies built as the kernel lays them out (native byte order, 4-byte alignment), for
// the parsers' tests.
namespace RtnetlinkReplies {

template<typename T> QByteArray bytesOf(const T &value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
}

inline QByteArray attribute(quint16 kind, const QByteArray &data)
{
    const rtattr header = {quint16(RTA_LENGTH(data.size())), kind};
    return bytesOf(header) + data + QByteArray(RTA_ALIGN(data.size()) - data.size(), '\0');
}

inline QByteArray u32Attribute(quint16 kind, quint32 value)
{
    return attribute(kind, bytesOf(value));
}

template<typename Fixed>
QByteArray message(quint16 type, const Fixed &fixed, const QByteArray &attributes)
{
    nlmsghdr header = {};
    header.nlmsg_type = type;
    header.nlmsg_len = quint32(sizeof header + sizeof fixed + attributes.size());
    return bytesOf(header) + bytesOf(fixed) + attributes;
}

inline QByteArray doneMessage()
{
    return message(NLMSG_DONE, qint32(0), {});
}

inline QByteArray errorMessage()
{
    return message(NLMSG_ERROR, qint32(0), {});
}

inline rtmsg routeHeader(quint8 prefixLength, quint32 table, quint8 family, quint8 type)
{
    rtmsg header = {};
    header.rtm_family = family;
    header.rtm_dst_len = prefixLength;
    header.rtm_table = quint8(std::min<quint32>(table, 255));
    header.rtm_type = type;
    return header;
}

// One RTM_NEWROUTE message with one next hop (none for interface 0): an IPv4 route unless
// `family` says otherwise.
inline QByteArray routeMessage(quint8 prefixLength, quint32 table, int interfaceIndex,
                               std::optional<QByteArray> gateway, quint32 metric,
                               quint8 family = AF_INET, quint8 type = RTN_UNICAST)
{
    QByteArray attributes = u32Attribute(RTA_TABLE, table);
    if (interfaceIndex > 0)
        attributes += u32Attribute(RTA_OIF, quint32(interfaceIndex));
    if (gateway)
        attributes += attribute(RTA_GATEWAY, *gateway);
    attributes += u32Attribute(RTA_PRIORITY, metric);
    return message(RTM_NEWROUTE, routeHeader(prefixLength, table, family, type), attributes);
}

// The body of RTA_MULTIPATH: each next hop's header and its gateway.
inline QByteArray nextHops(const QList<Linkpace::RtnetlinkRoute::NextHop> &hops)
{
    QByteArray body;
    for (const auto &hop : hops) {
        const QByteArray gateway =
            hop.gateway.isEmpty() ? QByteArray() : attribute(RTA_GATEWAY, hop.gateway);
        rtnexthop header = {};
        header.rtnh_len = quint16(RTNH_LENGTH(gateway.size()));
        header.rtnh_ifindex = hop.interfaceIndex;
        body += bytesOf(header) + gateway;
    }
    return body;
}

// An IPv4 unicast route of the main table over several next hops (`hops`: RTA_MULTIPATH's body).
inline QByteArray multipathRouteMessage(quint8 prefixLength, const QByteArray &hops, quint32 metric)
{
    return message(RTM_NEWROUTE, routeHeader(prefixLength, RT_TABLE_MAIN, AF_INET, RTN_UNICAST),
                   u32Attribute(RTA_TABLE, RT_TABLE_MAIN) + u32Attribute(RTA_PRIORITY, metric)
                       + attribute(RTA_MULTIPATH, hops));
}

// One RTM_NEWLINK message with its name, as a link dump carries it.
inline QByteArray linkMessage(int index, unsigned flags, const QByteArray &name)
{
    ifinfomsg header = {};
    header.ifi_index = index;
    header.ifi_flags = flags;
    return message(RTM_NEWLINK, header, attribute(IFLA_IFNAME, name + '\0'));
}

} // namespace RtnetlinkReplies
