// SPDX-License-Identifier: GPL-3.0-or-later
#include "RouteReachability.h"

#include "Platform/RtnetlinkMessages.h"
#include "Platform/RtnetlinkRoute.h"

#include <algorithm>
#include <cstring>
#include <linux/rtnetlink.h>
#include <net/if.h>

namespace Linkpace::RouteReachability {

// A route counts only when its prefix length is 0, it is unicast, and at least one of its next hop
// interfaces matches a link that is up and not loopback. An empty route list or an empty link list
// gives false, as does a route whose interface indices appear in no link.
bool isReachable(const QList<Route> &routes, const QList<Link> &links)
{
    // A linear search over the links for each interface index; when an index appears more than
    // once, any one matching entry that is up and not loopback is enough.
    const auto usable = [&links](int index) {
        return std::any_of(links.begin(), links.end(), [index](const Link &link) {
            return link.index == index && link.up && !link.loopback;
        });
    };
    return std::any_of(routes.begin(), routes.end(), [&usable](const Route &route) {
        return route.destinationPrefixLength == 0 && route.unicast
            && std::any_of(route.interfaces.begin(), route.interfaces.end(), usable);
    });
}

std::optional<bool> addLinks(QByteArrayView reply, QList<Link> &links)
{
    // Only RTM_NEWLINK messages add a link and every other type is skipped; the answer of
    // forEachRtnetlinkMessage is passed back unchanged.
    return forEachRtnetlinkMessage(
        reply, sizeof(ifinfomsg), [&links](quint16 type, QByteArrayView fixed, QByteArrayView) {
            if (type != RTM_NEWLINK)
                return;
            ifinfomsg header;
            // The header is copied out of the byte view rather than cast in place, because the
            // reply's bytes need not be aligned for ifinfomsg.
            std::memcpy(&header, fixed.data(), sizeof header);
            const unsigned flags = header.ifi_flags;
            // Up needs both IFF_UP and IFF_RUNNING: a link that is administratively up but has no
            // carrier (IFF_UP without IFF_RUNNING) is stored as not up.
            links.append({header.ifi_index, (flags & IFF_UP) && (flags & IFF_RUNNING),
                          bool(flags & IFF_LOOPBACK)});
        });
}

std::optional<bool> addRoutes(QByteArrayView reply, QList<Route> &routes)
{
    QList<RtnetlinkRoute> all;
    // The routes are parsed into a local list first, so a reply that fails to parse leaves
    // `routes` untouched.
    const auto done = addRtnetlinkRoutes(reply, all);
    if (!done)
        return std::nullopt;
    for (const RtnetlinkRoute &route : std::as_const(all)) {
        QList<int> interfaces;
        for (const RtnetlinkRoute::NextHop &hop : route.nextHops)
            interfaces.append(hop.interfaceIndex);
        // Any type other than RTN_UNICAST stores unicast as false. A route without next hops gets
        // an empty interface list, which isReachable can never match.
        routes.append({route.destinationPrefixLength, route.type == RTN_UNICAST, interfaces});
    }
    return done;
}

} // namespace Linkpace::RouteReachability
