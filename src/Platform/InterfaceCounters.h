#pragma once

#include "RtnetlinkMessages.h"

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace Linkpace {

// Bytes received and sent by every network interface together, loopback included, as the
// kernel counts them since each interface appeared.
struct TrafficTotals
{
    quint64 receivedBytes = 0;
    quint64 sentBytes = 0;
    bool operator==(const TrafficTotals &) const = default;
};

// Adds the byte counts of one rtnetlink statistics reply (a run of RTM_NEWSTATS messages) to
// `totals`. Answers whether the dump is complete (NLMSG_DONE seen); absent for a malformed or
// error reply. Every length is checked before it is read.
std::optional<bool> addRtnetlinkStats(QByteArrayView reply, TrafficTotals &totals);

// Reads the interface counters. Synchronous and cheap; called on the caller's thread.
class InterfaceCounters
{
public:
    virtual ~InterfaceCounters() = default;
    // Absent, with the reason in `error`, when the counters cannot be read.
    virtual std::optional<TrafficTotals> totals(QString *error) = 0;
};

// The kernel's 64-bit link statistics over rtnetlink (RTM_GETSTATS, the 64-bit block only).
class RtnetlinkCounters final : public InterfaceCounters
{
public:
    std::optional<TrafficTotals> totals(QString *error) override;

private:
    RtnetlinkSocket m_socket; // kept open between queries: this runs every second
};

} // namespace Linkpace
