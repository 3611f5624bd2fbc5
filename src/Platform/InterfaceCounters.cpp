#include "InterfaceCounters.h"

#include <cstring>
#include <linux/if_link.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>

namespace Linkpace {

std::optional<bool> addRtnetlinkStats(QByteArrayView reply, TrafficTotals &totals)
{
    bool wellFormed = true;
    const auto done = forEachRtnetlinkMessage(
        reply, sizeof(if_stats_msg), [&](quint16 type, QByteArrayView, QByteArrayView attributes) {
            if (type != RTM_NEWSTATS)
                return;
            wellFormed = forEachRtnetlinkAttribute(
                             attributes,
                             [&](quint16 kind, QByteArrayView data) {
                                 if (kind != IFLA_STATS_LINK_64
                                     || data.size() < qsizetype(sizeof(rtnl_link_stats64)))
                                     return;
                                 rtnl_link_stats64 stats;
                                 std::memcpy(&stats, data.data(), sizeof stats);
                                 totals.receivedBytes += stats.rx_bytes;
                                 totals.sentBytes += stats.tx_bytes;
                             })
                && wellFormed;
        });
    if (!wellFormed)
        return std::nullopt;
    return done;
}

std::optional<TrafficTotals> RtnetlinkCounters::totals(QString *error)
{
    if_stats_msg request = {};
    request.family = AF_UNSPEC;
    request.filter_mask = IFLA_STATS_FILTER_BIT(IFLA_STATS_LINK_64);
    TrafficTotals totals;
    const bool read = m_socket.dump(
        RTM_GETSTATS, request,
        [&totals](QByteArrayView reply) { return addRtnetlinkStats(reply, totals); }, error);
    if (!read)
        return std::nullopt;
    return totals;
}

} // namespace Linkpace
