// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Net/ReachabilityMonitor.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>

namespace Linkpace {

class SpeedTestByOokla;

// Watches whether the internet is reachable and, when it becomes so while the engine has no
// chosen servers, asks the engine to prepare. A look for servers that found none is tried again
// after `retryInterval` as well, for where no change of the network ever comes (the service's
// addresses blank, or the servers down). Main thread only.
class NetworkInfoDetector final : public QObject
{
    Q_OBJECT

public:
    // Over rtnetlink, for the shared engine.
    static NetworkInfoDetector &shared();

    static constexpr std::chrono::milliseconds kRetryInterval = std::chrono::minutes(5);

    NetworkInfoDetector(std::unique_ptr<ReachabilityMonitor> reachability, SpeedTestByOokla &engine,
                        std::chrono::milliseconds retryInterval = kRetryInterval,
                        QObject *parent = nullptr);
    ~NetworkInfoDetector() override;

    ReachabilityMonitor *reachability() const { return m_reachability.get(); }
    bool notifierStarted() const { return m_notifierStarted; }

    void startMonitoring();
    void stopMonitoring();

private:
    void handleReachable();
    void handleUnreachable();
    void retryFailedLook();

    const std::unique_ptr<ReachabilityMonitor> m_reachability;
    bool m_notifierStarted = false;
    SpeedTestByOokla &m_engine;
    QTimer m_retry;
};

} // namespace Linkpace
