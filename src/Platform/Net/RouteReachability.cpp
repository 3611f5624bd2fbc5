/*
 * Decides reachability from one snapshot of routes and links: a route counts only when it is a
 * unicast default route and a next hop leaves through a link that is up and not loopback.
 */
#include "RouteReachability.h"

#include <algorithm>

namespace Linkpace::RouteReachability {

bool isReachable(const QList<Route> &routes, const QList<Link> &links)
{
    const auto usable = [&links](int index) {
        return std::any_of(links.begin(), links.end(), [index](const Link &link) {
            return link.index == index && link.up && !link.loopback;
        });
    };
    return std::any_of(routes.begin(), routes.end(), [&usable](const Route &route) {
        // A route with no next hops never counts, whatever its prefix and type.
        return route.destinationPrefixLength == 0 && route.unicast
            && std::any_of(route.interfaces.begin(), route.interfaces.end(), usable);
    });
}

} // namespace Linkpace::RouteReachability
