// SPDX-License-Identifier: GPL-3.0-or-later
#include "DefaultRoute.h"

#include "RtnetlinkRoute.h"

#include <arpa/inet.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>

namespace Linkpace {

namespace {

// Exactly four bytes are required; an empty gateway, as on a route without one, gives no router.
std::optional<QString> dottedQuad(QByteArrayView data)
{
    char text[INET_ADDRSTRLEN];
    if (data.size() != 4 || !inet_ntop(AF_INET, data.data(), text, sizeof text))
        return std::nullopt;
    return QString::fromLatin1(text);
}

} // namespace

std::optional<bool> addDefaultRoutes(QByteArrayView reply, QList<DefaultRoute> &routes)
{
    QList<RtnetlinkRoute> all;
    // The routes are parsed into a local list, so a reply that fails leaves `routes` unchanged.
    const auto done = addRtnetlinkRoutes(reply, all);
    if (!done)
        return std::nullopt;
    // Kept only when the route is IPv4, has prefix length 0, is unicast, lies in the main table
    // and has at least one next hop.
    for (const RtnetlinkRoute &route : std::as_const(all)) {
        // Several next hops: the first one stands for the route.
        if (route.family == AF_INET && route.destinationPrefixLength == 0
            && route.type == RTN_UNICAST && route.table == RT_TABLE_MAIN
            && !route.nextHops.isEmpty())
            routes.append({route.nextHops.first().interfaceIndex,
                           dottedQuad(route.nextHops.first().gateway), route.metric});
    }
    return done;
}

std::optional<PrimaryRoute> primaryRoute(RtnetlinkSocket &socket, QString *error)
{
    rtmsg request = {};
    request.rtm_family = AF_INET;
    QList<DefaultRoute> routes;
    if (!socket.dump(
            RTM_GETROUTE, request,
            [&routes](QByteArrayView reply) { return addDefaultRoutes(reply, routes); }, error))
        return std::nullopt;
    // min_element keeps the first of equal metrics: for metrics 100, 50 and 50, the route listed
    // second wins.
    const auto lowest = std::min_element(
        routes.begin(), routes.end(),
        [](const DefaultRoute &a, const DefaultRoute &b) { return a.metric < b.metric; });
    // With no default route the answer is absent and `error` is left as it was.
    if (lowest == routes.end())
        return std::nullopt;
    char name[IF_NAMESIZE];
    // The index is turned into a name only now, so an interface removed since the dump gives an
    // error instead of a name.
    if (!if_indextoname(unsigned(lowest->interfaceIndex), name)) {
        *error = QStringLiteral("the default route's interface is gone");
        return std::nullopt;
    }
    return PrimaryRoute {lowest->interfaceIndex, QString::fromLocal8Bit(name), lowest->router};
}

} // namespace Linkpace
