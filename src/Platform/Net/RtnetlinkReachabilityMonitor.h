#pragma once

#include "ReachabilityMonitor.h"

#include <memory>

class QSocketNotifier;
struct nl_sock;

namespace Linkpace {

// Reachability from rtnetlink: listens to link and route changes and, after each batch of
// events, reads the links and routes again and decides (RouteReachability). Runs on the thread
// that starts it (the main thread).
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

    nl_sock *m_events = nullptr;
    nl_sock *m_queries = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace Linkpace
