// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReachabilityMonitor.h"

#include "Platform/RtnetlinkMessages.h"
#include "Platform/RtnetlinkNotices.h"

#include <memory>

class QSocketNotifier;

namespace Linkpace {

// Reachability from rtnetlink: listens to link and route changes and, after each batch of
// events, reads the links and routes again and decides (RouteReachability). Runs on the thread
// that starts it (the main thread). A read that fails reports nothing; the next change reads
// again.
class RtnetlinkReachabilityMonitor final : public ReachabilityMonitor
{
    Q_OBJECT

public:
    explicit RtnetlinkReachabilityMonitor(QObject *parent = nullptr);
    ~RtnetlinkReachabilityMonitor() override;

    bool startNotifier() override;
    void stopNotifier() override;

private:
    void drainEvents();
    void evaluate();

    RtnetlinkNotices m_events;
    RtnetlinkSocket m_queries;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace Linkpace
