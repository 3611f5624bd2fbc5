// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RtnetlinkMessages.h"
#include "RtnetlinkNotices.h"

#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

namespace Linkpace {

// Bytes received and sent, as the kernel counts them since an interface appeared.
struct TrafficTotals
{
    quint64 receivedBytes = 0;
    quint64 sentBytes = 0;
    bool operator==(const TrafficTotals &) const = default;
};

// One reading of the counted interfaces' counters, by interface index.
using InterfaceTraffic = QMap<int, TrafficTotals>;

// The counters of a reading added up.
TrafficTotals sumOf(const InterfaceTraffic &reading);

// The bytes between two readings, interface by interface: an interface found in only one of them
// (it appeared, went away, or began or ceased to be counted) adds nothing, nor does one whose
// counters went back. So a change of the counted interfaces never shows as a burst of traffic.
TrafficTotals trafficBetween(const InterfaceTraffic &before, const InterfaceTraffic &after);

// Adds the byte counts of the interfaces in `wanted` (ascending indexes) from one rtnetlink
// statistics reply (a run of RTM_NEWSTATS messages) to `reading`. Answers whether the dump is
// complete (NLMSG_DONE seen); absent for a malformed or error reply. Every length is checked
// before it is read.
std::optional<bool> addRtnetlinkStats(QByteArrayView reply, const QList<int> &wanted,
                                      InterfaceTraffic &reading);

// Reads the counters of the machine's links to the outside (outsideLinks()). Synchronous and
// cheap; called on the caller's thread, one thread at a time.
class InterfaceCounters
{
public:
    virtual ~InterfaceCounters() = default;
    // Absent, with the reason in `error`, when the counters cannot be read; empty without a link
    // to the outside.
    virtual std::optional<InterfaceTraffic> traffic(QString *error) = 0;
};

// The kernel's 64-bit link statistics over rtnetlink (RTM_GETSTATS, the 64-bit block only). The
// links to the outside are chosen again after the kernel announces a change of links or routes.
class RtnetlinkCounters final : public InterfaceCounters
{
public:
    using WirelessTest = std::function<bool(const QString &name)>;
    // `isWireless`: whether a link is a Wi-Fi interface; empty: as sysfs says.
    explicit RtnetlinkCounters(WirelessTest isWireless = {});

    std::optional<InterfaceTraffic> traffic(QString *error) override;

private:
    bool chooseLinks(QString *error);

    WirelessTest m_isWireless;
    RtnetlinkSocket m_socket; // kept open between queries: this runs every second
    RtnetlinkNotices m_changes; // opened before the first choice, so no change goes unseen
    QList<int> m_outside;
    bool m_chosen = false;
};

} // namespace Linkpace
