// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: rtnetlink dump replies as the kernel sends them, through every reader of
// them: link statistics, routes, default routes, links, the links to the outside.
#include "Net/RouteReachability.h"
#include "Platform/DefaultRoute.h"
#include "Platform/InterfaceCounters.h"
#include "Platform/OutsideLinks.h"
#include "Platform/RtnetlinkRoute.h"

#include <cstddef>
#include <cstdint>

using namespace Linkpace;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView reply(reinterpret_cast<const char *>(data), qsizetype(size));
    InterfaceTraffic reading;
    (void)addRtnetlinkStats(reply, {1, 2, 3}, reading);
    QList<RtnetlinkRoute> routes;
    (void)addRtnetlinkRoutes(reply, routes);
    QList<NetworkLink> networkLinks;
    (void)addNetworkLinks(reply, networkLinks);
    (void)outsideLinks(routes, networkLinks, [](const QString &) { return false; });
    QList<DefaultRoute> defaultRoutes;
    (void)addDefaultRoutes(reply, defaultRoutes);
    QList<RouteReachability::Link> links;
    (void)RouteReachability::addLinks(reply, links);
    QList<RouteReachability::Route> reachabilityRoutes;
    (void)RouteReachability::addRoutes(reply, reachabilityRoutes);
    (void)RouteReachability::isReachable(reachabilityRoutes, links);
    return 0;
}
