/*
 * Watches whether the network is reachable through a ReachabilityMonitor. On each reachable event
 * it asks the speed-test engine to prepare while the engine has no chosen servers; an unreachable
 * event is only logged. m_notifierStarted makes starting and stopping run once each, and lets the
 * destructor stop a running notifier.
 */
#include "NetworkInfoDetector.h"

#include "Platform/Console.h"
#include "Platform/Net/RtnetlinkReachabilityMonitor.h"
#include "Util/SpeedTestByOokla.h"

namespace Linkpace {

NetworkInfoDetector &NetworkInfoDetector::shared()
{
    // Lives as long as the process.
    static NetworkInfoDetector *detector = new NetworkInfoDetector(
        std::make_unique<RtnetlinkReachabilityMonitor>(), SpeedTestByOokla::shared());
    return *detector;
}

NetworkInfoDetector::NetworkInfoDetector(std::unique_ptr<ReachabilityMonitor> reachability,
                                         SpeedTestByOokla &engine, QObject *parent)
    : QObject(parent), m_reachability(std::move(reachability)), m_engine(engine)
{ }

NetworkInfoDetector::~NetworkInfoDetector()
{
    stopMonitoring();
}

void NetworkInfoDetector::startMonitoring()
{
    if (m_notifierStarted)
        return;
    // The handlers are set before the notifier starts, so any event it reports finds them in
    // place.
    m_reachability->setReachableHandler([this](ReachabilityMonitor *) { handleReachable(); });
    m_reachability->setUnreachableHandler([this](ReachabilityMonitor *) { handleUnreachable(); });
    // On failure the flag stays false, so a later startMonitoring() tries again.
    if (!m_reachability->startNotifier()) {
        Console::print(QStringLiteral("Unable to start notifier"));
        return;
    }
    m_notifierStarted = true;
}

void NetworkInfoDetector::stopMonitoring()
{
    if (!m_notifierStarted)
        return;
    m_reachability->stopNotifier();
    m_notifierStarted = false;
}

void NetworkInfoDetector::handleReachable()
{
    Console::print(QStringLiteral("NetworkInfoDetector is Reachable"));
    // Once servers are chosen, later reachable events do nothing beyond the log line.
    if (m_engine.bestSpeedTestServers().isEmpty())
        m_engine.prepare();
}

void NetworkInfoDetector::handleUnreachable()
{
    Console::print(QStringLiteral("NetworkInfoDetector is unReachable"));
}

} // namespace Linkpace
