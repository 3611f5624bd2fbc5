// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

namespace Linkpace {

// One route of a route dump, as far as Linkpace reads routes: where it leads and over which
// interfaces.
struct RtnetlinkRoute
{
    struct NextHop
    {
        int interfaceIndex = 0;
        QByteArray gateway; // the address as the kernel gives it (4 or 16 bytes); empty without one
        bool operator==(const NextHop &) const = default;
    };

    quint8 family = 0; // AF_INET, AF_INET6, ...
    quint8 destinationPrefixLength = 0;
    quint8 type = 0; // RTN_UNICAST, RTN_BLACKHOLE, ...
    quint32 table = 0;
    quint32 metric = 0;
    QList<NextHop> nextHops; // those over an interface, in the kernel's order
    bool operator==(const RtnetlinkRoute &) const = default;
};

// Adds the routes of one route dump reply (RTM_NEWROUTE messages) to `routes`: a single next hop
// from RTA_OIF and RTA_GATEWAY, several from RTA_MULTIPATH. Answers like forEachRtnetlinkMessage;
// absent also when an attribute or a next hop is malformed.
std::optional<bool> addRtnetlinkRoutes(QByteArrayView reply, QList<RtnetlinkRoute> &routes);

} // namespace Linkpace
