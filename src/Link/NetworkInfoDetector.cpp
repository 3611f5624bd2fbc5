// SPDX-License-Identifier: GPL-3.0-or-later
#include "NetworkInfoDetector.h"

#include "Net/RtnetlinkReachabilityMonitor.h"
#include "Platform/Console.h"
#include "SpeedTest/SpeedTestByOokla.h"

namespace Linkpace {

// Built on the first call, from the rtnetlink monitor and the engine's shared instance, with the
// default retry interval; the pointer is never deleted, so this destructor never runs for the
// shared detector.
NetworkInfoDetector &NetworkInfoDetector::shared()
{
    // Lives as long as the process.
    static NetworkInfoDetector *detector = new NetworkInfoDetector(
        std::make_unique<RtnetlinkReachabilityMonitor>(), SpeedTestByOokla::shared());
    return *detector;
}

NetworkInfoDetector::NetworkInfoDetector(std::unique_ptr<ReachabilityMonitor> reachability,
                                         SpeedTestByOokla &engine,
                                         std::chrono::milliseconds retryInterval, QObject *parent)
    : QObject(parent), m_reachability(std::move(reachability)), m_engine(engine)
{
    // A single-shot timer fires once per failure signal, and a failure that arrives while it waits
    // restarts the countdown.
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryInterval);
    // Each failed look sets the next one off anew: never more than one per interval.
    connect(&m_retry, &QTimer::timeout, this, &NetworkInfoDetector::retryFailedLook);
    connect(&m_engine, &SpeedTestByOokla::speedTestDidFailToFindServers, &m_retry,
            qOverload<>(&QTimer::start));
}

// Stopping here removes the notifier's reach into an object being torn down, since the handlers
// set in startMonitoring capture this.
NetworkInfoDetector::~NetworkInfoDetector()
{
    stopMonitoring();
}

void NetworkInfoDetector::startMonitoring()
{
    // A second start neither sets the handlers again nor starts a second notifier.
    if (m_notifierStarted)
        return;
    m_reachability->setReachableHandler([this](ReachabilityMonitor *) { handleReachable(); });
    m_reachability->setUnreachableHandler([this](ReachabilityMonitor *) { handleUnreachable(); });
    // When the notifier fails to start, the handlers stay set but the flag stays false, so a later
    // startMonitoring tries again.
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
    // The engine is prepared only while it has no chosen servers, so regaining the link after a
    // successful look repeats nothing.
    if (m_engine.bestSpeedTestServers().isEmpty())
        m_engine.prepare();
}

void NetworkInfoDetector::handleUnreachable()
{
    Console::print(QStringLiteral("NetworkInfoDetector is unReachable"));
}

void NetworkInfoDetector::retryFailedLook()
{
    // A reachability change may have found servers since the failure; then the retry does nothing.
    if (m_engine.bestSpeedTestServers().isEmpty())
        m_engine.prepare();
}

} // namespace Linkpace
