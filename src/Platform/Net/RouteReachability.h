#pragma once

#include <QList>

namespace Linkpace::RouteReachability {

// The routing state that decides reachability, as rtnetlink reports it. Pure.

struct Link
{
    int index = 0;
    bool up = false; // administratively up and running (carrier)
    bool loopback = false;
};

struct Route
{
    int destinationPrefixLength = 0;
    bool unicast = true; // not blackhole, unreachable, prohibit, local, ...
    QList<int> interfaces; // the output interface of each next hop
};

// Reachable: a default route (prefix length 0, unicast) with a next hop over an up, non-loopback
// link.
bool isReachable(const QList<Route> &routes, const QList<Link> &links);

} // namespace Linkpace::RouteReachability
