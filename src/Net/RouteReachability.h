// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QList>

#include <optional>

namespace Linkpace::RouteReachability {

// The routing state that decides reachability, as rtnetlink reports it. Pure.

struct Link
{
    int index = 0;
    bool up = false; // administratively up and running (carrier)
    bool loopback = false;
    bool operator==(const Link &) const = default;
};

struct Route
{
    int destinationPrefixLength = 0;
    bool unicast = true; // not blackhole, unreachable, prohibit, local, ...
    QList<int> interfaces; // the output interface of each next hop
    bool operator==(const Route &) const = default;
};

// Reachable: a default route (prefix length 0, unicast) with a next hop over an up, non-loopback
// link.
bool isReachable(const QList<Route> &routes, const QList<Link> &links);

// Add the links of one link dump reply (RTM_NEWLINK) and the routes of every family and table
// of one route dump reply (RTM_NEWROUTE) to the lists. Answer like forEachRtnetlinkMessage.
std::optional<bool> addLinks(QByteArrayView reply, QList<Link> &links);
std::optional<bool> addRoutes(QByteArrayView reply, QList<Route> &routes);

} // namespace Linkpace::RouteReachability
