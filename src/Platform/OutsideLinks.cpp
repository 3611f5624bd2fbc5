// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutsideLinks.h"

#include "RtnetlinkMessages.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>

namespace Linkpace {

std::optional<bool> addNetworkLinks(QByteArrayView reply, QList<NetworkLink> &links)
{
    bool wellFormed = true;
    const auto done = forEachRtnetlinkMessage(
        reply, sizeof(ifinfomsg),
        [&](quint16 type, QByteArrayView fixed, QByteArrayView attributes) {
            if (type != RTM_NEWLINK)
                return;
            ifinfomsg header;
            std::memcpy(&header, fixed.data(), sizeof header);
            NetworkLink link {header.ifi_index, {}, bool(header.ifi_flags & IFF_LOOPBACK)};
            wellFormed = forEachRtnetlinkAttribute(attributes,
                                                   [&link](quint16 kind, QByteArrayView data) {
                                                       if (kind != IFLA_IFNAME)
                                                           return;
                                                       const auto end = data.indexOf('\0');
                                                       link.name = QString::fromLocal8Bit(
                                                           end < 0 ? data : data.first(end));
                                                   })
                && wellFormed;
            links.append(link);
        });
    if (!wellFormed)
        return std::nullopt;
    return done;
}

QList<int> outsideLinks(const QList<RtnetlinkRoute> &routes, const QList<NetworkLink> &links,
                        const std::function<bool(const QString &name)> &isWireless)
{
    QList<int> chosen;
    for (const RtnetlinkRoute &route : routes) {
        // Only the main table: a VPN's default route in a table of its own (policy routing)
        // carries traffic that the main table's uplink carries again, encrypted.
        if ((route.family != AF_INET && route.family != AF_INET6)
            || route.destinationPrefixLength != 0 || route.type != RTN_UNICAST
            || route.table != RT_TABLE_MAIN)
            continue;
        for (const RtnetlinkRoute::NextHop &hop : route.nextHops)
            chosen.append(hop.interfaceIndex);
    }
    for (const NetworkLink &link : links) {
        if (!link.loopback && isWireless(link.name))
            chosen.append(link.index);
    }
    // A default route may outlive its link in a dump taken between the two; loopback never counts.
    chosen.removeIf([&links](int index) {
        const auto link = std::find_if(links.begin(), links.end(),
                                       [index](const NetworkLink &l) { return l.index == index; });
        return link == links.end() || link->loopback;
    });
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    return chosen;
}

bool isWirelessInterface(const QString &name)
{
    // Only a name the kernel could have given: no path of another kind.
    if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..")
        return false;
    return QFileInfo::exists(QStringLiteral("/sys/class/net/") + name
                             + QStringLiteral("/phy80211"));
}

} // namespace Linkpace
