// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RtnetlinkMessages.h"

#include <QList>
#include <QString>

#include <optional>

namespace Linkpace {

// An IPv4 default route of the main routing table.
struct DefaultRoute
{
    int interfaceIndex = 0;
    std::optional<QString> router; // dotted quad; absent for a route without a gateway
    quint32 metric = 0;
    bool operator==(const DefaultRoute &) const = default;
};

// Adds the IPv4 unicast default routes of the main table in one route dump reply to `routes`.
// Answers like forEachRtnetlinkMessage.
std::optional<bool> addDefaultRoutes(QByteArrayView reply, QList<DefaultRoute> &routes);

// The way out: the default route with the lowest metric and its interface's name. Absent when
// there is no default route or it cannot be read (the reason in `error`).
struct PrimaryRoute
{
    int interfaceIndex = 0;
    QString interfaceName;
    std::optional<QString> router;
};
std::optional<PrimaryRoute> primaryRoute(RtnetlinkSocket &socket, QString *error);

} // namespace Linkpace
