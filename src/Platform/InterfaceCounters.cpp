// SPDX-License-Identifier: GPL-3.0-or-later
#include "InterfaceCounters.h"

#include "OutsideLinks.h"

#include <algorithm>
#include <cstring>
#include <linux/if_link.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

namespace Linkpace {

TrafficTotals sumOf(const InterfaceTraffic &reading)
{
    TrafficTotals sum;
    // An empty reading sums to zero in both directions.
    for (const TrafficTotals &counters : reading) {
        sum.receivedBytes += counters.receivedBytes;
        sum.sentBytes += counters.sentBytes;
    }
    return sum;
}

// Only interfaces in `after` are visited, so one found only in `before` is never looked at.
// Example: before {2: 100 in, 50 out}, after {2: 160 in, 70 out, 3: 900 in, 10 out} gives 60 in
// and 20 out; interface 3 is skipped.
TrafficTotals trafficBetween(const InterfaceTraffic &before, const InterfaceTraffic &after)
{
    // A count that went down (the interface was made anew) is no traffic.
    const auto difference = [](quint64 now, quint64 then) { return now >= then ? now - then : 0; };
    TrafficTotals traffic;
    for (auto now = after.begin(); now != after.end(); ++now) {
        const auto then = before.constFind(now.key());
        if (then == before.end())
            continue;
        traffic.receivedBytes += difference(now->receivedBytes, then->receivedBytes);
        traffic.sentBytes += difference(now->sentBytes, then->sentBytes);
    }
    return traffic;
}

std::optional<bool> addRtnetlinkStats(QByteArrayView reply, const QList<int> &wanted,
                                      InterfaceTraffic &reading)
{
    // Shared by every message of the reply: the `&& wellFormed` below keeps a bad attribute block
    // in an earlier message from being cleared by a later good one, and any bad block makes the
    // whole reply absent.
    bool wellFormed = true;
    const auto done = forEachRtnetlinkMessage(
        reply, sizeof(if_stats_msg),
        [&](quint16 type, QByteArrayView fixed, QByteArrayView attributes) {
            if (type != RTM_NEWSTATS)
                return;
            if_stats_msg header;
            // Copied out rather than cast, because bytes inside the reply need not be aligned for
            // the struct.
            std::memcpy(&header, fixed.data(), sizeof header);
            const int index = int(header.ifindex);
            // binary_search relies on `wanted` being in ascending order.
            if (!std::binary_search(wanted.begin(), wanted.end(), index))
                return;
            wellFormed = forEachRtnetlinkAttribute(
                             attributes,
                             [&](quint16 kind, QByteArrayView data) {
                                 // Statistics blocks of other kinds, and any block too short for
                                 // the 64-bit struct, are skipped.
                                 if (kind != IFLA_STATS_LINK_64
                                     || data.size() < qsizetype(sizeof(rtnl_link_stats64)))
                                     return;
                                 rtnl_link_stats64 stats;
                                 std::memcpy(&stats, data.data(), sizeof stats);
                                 // insert replaces any entry already read for this index.
                                 reading.insert(index, {stats.rx_bytes, stats.tx_bytes});
                             })
                && wellFormed;
        });
    if (!wellFormed)
        return std::nullopt;
    return done;
}

// An empty test falls back to isWirelessInterface.
RtnetlinkCounters::RtnetlinkCounters(WirelessTest isWireless)
    : m_isWireless(isWireless ? std::move(isWireless) : WirelessTest(isWirelessInterface))
{ }

bool RtnetlinkCounters::chooseLinks(QString *error)
{
    ifinfomsg linkRequest = {};
    linkRequest.ifi_family = AF_UNSPEC;
    rtmsg routeRequest = {};
    routeRequest.rtm_family = AF_UNSPEC;
    QList<NetworkLink> links;
    QList<RtnetlinkRoute> routes;
    // The && skips the route dump once the link dump has failed. On failure m_chosen stays false,
    // so the next traffic() call chooses again, and m_outside keeps the previous choice.
    m_chosen = m_socket.dump(
                   RTM_GETLINK, linkRequest,
                   [&links](QByteArrayView reply) { return addNetworkLinks(reply, links); }, error)
        && m_socket.dump(
            RTM_GETROUTE, routeRequest,
            [&routes](QByteArrayView reply) { return addRtnetlinkRoutes(reply, routes); }, error);
    if (m_chosen)
        m_outside = outsideLinks(routes, links, m_isWireless);
    return m_chosen;
}

std::optional<InterfaceTraffic> RtnetlinkCounters::traffic(QString *error)
{
    if (m_changes.descriptor() < 0) {
        // The change notices are subscribed before the links are chosen and m_chosen is cleared,
        // so a change between that choice and the subscription cannot go unseen.
        if (!m_changes.open({RTNLGRP_LINK, RTNLGRP_IPV4_ROUTE, RTNLGRP_IPV6_ROUTE}, error))
            return std::nullopt;
        m_chosen = false;
    }
    // Between changes the choice stands, so a tick costs one statistics dump.
    if ((m_changes.drain() || !m_chosen) && !chooseLinks(error))
        return std::nullopt;
    InterfaceTraffic reading;
    // With no link to the outside there is no statistics dump; the empty reading makes
    // trafficBetween yield zero.
    if (m_outside.isEmpty())
        return reading;
    if_stats_msg request = {};
    request.family = AF_UNSPEC;
    // The filter asks the kernel for the 64-bit link block only, the one addRtnetlinkStats reads.
    request.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
    const bool read = m_socket.dump(
        RTM_GETSTATS, request,
        [this, &reading](QByteArrayView reply) {
            return addRtnetlinkStats(reply, m_outside, reading);
        },
        error);
    if (!read)
        return std::nullopt;
    return reading;
}

} // namespace Linkpace
