// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RtnetlinkRoute.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace Linkpace {

// One link of a link dump, as far as the choice of the links to the outside needs it.
struct NetworkLink
{
    int index = 0;
    QString name;
    bool loopback = false;
    bool operator==(const NetworkLink &) const = default;
};

// Adds the links of one link dump reply (RTM_NEWLINK messages) to `links`. Answers like
// forEachRtnetlinkMessage; absent also when an attribute is malformed.
std::optional<bool> addNetworkLinks(QByteArrayView reply, QList<NetworkLink> &links);

// The machine's links to the outside, whose traffic is the traffic the windows show: every
// interface holding a unicast default route of the main table (IPv4 or IPv6; each next hop of
// one over several), and every Wi-Fi interface (`isWireless`, asked with the name). Never
// loopback; a bridge, veth or tunnel only through its default route. Interface indexes, ascending,
// each once.
QList<int> outsideLinks(const QList<RtnetlinkRoute> &routes, const QList<NetworkLink> &links,
                        const std::function<bool(const QString &name)> &isWireless);

// A cfg80211 (Wi-Fi) interface, as sysfs shows it.
bool isWirelessInterface(const QString &name);

} // namespace Linkpace
