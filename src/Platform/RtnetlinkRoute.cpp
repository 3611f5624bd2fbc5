// SPDX-License-Identifier: GPL-3.0-or-later
#include "RtnetlinkRoute.h"

#include "RtnetlinkMessages.h"

#include <cstring>
#include <linux/rtnetlink.h>

namespace Linkpace {

namespace {

quint32 readU32(QByteArrayView data)
{
    quint32 value = 0;
    // Copies at most 4 bytes: for shorter data only those bytes are set and the rest of value
    // stays 0.
    std::memcpy(&value, data.data(), std::min<size_t>(sizeof value, size_t(data.size())));
    return value;
}

// RTA_MULTIPATH: rtnexthop headers, each followed by attributes of its own.
bool addNextHops(QByteArrayView data, QList<RtnetlinkRoute::NextHop> &hops)
{
    while (!data.isEmpty()) {
        rtnexthop header;
        // Checked before the copy, so a short tail is refused instead of read past.
        if (data.size() < qsizetype(sizeof header))
            return false;
        std::memcpy(&header, data.data(), sizeof header);
        // rtnh_len covers the 8-byte rtnexthop header and the hop's attributes; below that header
        // or past the data left is malformed.
        if (header.rtnh_len < RTNH_LENGTH(0) || header.rtnh_len > data.size())
            return false;
        RtnetlinkRoute::NextHop hop {header.rtnh_ifindex, {}};
        // Only the hop's gateway is kept, as raw address bytes.
        const bool wellFormed =
            forEachRtnetlinkAttribute(data.sliced(RTNH_LENGTH(0), header.rtnh_len - RTNH_LENGTH(0)),
                                      [&hop](quint16 kind, QByteArrayView value) {
                                          if (kind == RTA_GATEWAY)
                                              hop.gateway = value.toByteArray();
                                      });
        if (!wellFormed)
            return false;
        // A hop with no interface index is parsed but not kept.
        if (hop.interfaceIndex > 0)
            hops.append(hop);
        // Clamped like the message readers, so the last hop's padding cannot run past the data.
        data = data.sliced(std::min<qsizetype>(RTNH_ALIGN(header.rtnh_len), data.size()));
    }
    return true;
}

} // namespace

std::optional<bool> addRtnetlinkRoutes(QByteArrayView reply, QList<RtnetlinkRoute> &routes)
{
    bool wellFormed = true;
    const auto done = forEachRtnetlinkMessage(
        reply, sizeof(rtmsg), [&](quint16 type, QByteArrayView fixed, QByteArrayView attributes) {
            if (type != RTM_NEWROUTE)
                return;
            rtmsg header;
            std::memcpy(&header, fixed.data(), sizeof header);
            // The table starts from the 8-bit rtm_table; an RTA_TABLE attribute then replaces it
            // with the full 32-bit id, which holds ids above 255.
            RtnetlinkRoute route {
                header.rtm_family, header.rtm_dst_len, header.rtm_type, header.rtm_table, 0, {}};
            RtnetlinkRoute::NextHop single;
            wellFormed = forEachRtnetlinkAttribute(
                             attributes,
                             [&](quint16 kind, QByteArrayView data) {
                                 // Fields shorter than 4 bytes are ignored and keep their
                                 // defaults: table from the header, metric 0, no interface.
                                 if (kind == RTA_TABLE && data.size() >= 4)
                                     route.table = readU32(data);
                                 else if (kind == RTA_OIF && data.size() >= 4)
                                     single.interfaceIndex = int(readU32(data));
                                 else if (kind == RTA_GATEWAY)
                                     single.gateway = data.toByteArray();
                                 else if (kind == RTA_PRIORITY && data.size() >= 4)
                                     route.metric = readU32(data);
                                 else if (kind == RTA_MULTIPATH)
                                     wellFormed = addNextHops(data, route.nextHops) && wellFormed;
                             })
                && wellFormed;
            // A single next hop from RTA_OIF goes before any multipath hops; without RTA_OIF only
            // the multipath hops count.
            if (single.interfaceIndex > 0)
                route.nextHops.prepend(single);
            // The route is appended even when its attributes were malformed; the whole reply then
            // answers absent.
            routes.append(route);
        });
    // A malformed attribute in any message overrides what the message reader answered, even
    // NLMSG_DONE.
    if (!wellFormed)
        return std::nullopt;
    return done;
}

} // namespace Linkpace
