// libFuzzer target: rtnetlink dump replies as the kernel sends them, through every reader of
// them: link statistics, routes, default routes, links.
#include "Platform/DefaultRoute.h"
#include "Platform/InterfaceCounters.h"
#include "Platform/Net/RouteReachability.h"
#include "Platform/RtnetlinkRoute.h"

#include <cstddef>
#include <cstdint>

using namespace Linkpace;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView reply(reinterpret_cast<const char *>(data), qsizetype(size));
    TrafficTotals totals;
    (void)addRtnetlinkStats(reply, totals);
    QList<RtnetlinkRoute> routes;
    (void)addRtnetlinkRoutes(reply, routes);
    QList<DefaultRoute> defaultRoutes;
    (void)addDefaultRoutes(reply, defaultRoutes);
    QList<RouteReachability::Link> links;
    (void)RouteReachability::addLinks(reply, links);
    QList<RouteReachability::Route> reachabilityRoutes;
    (void)RouteReachability::addRoutes(reply, reachabilityRoutes);
    (void)RouteReachability::isReachable(reachabilityRoutes, links);
    return 0;
}
