#pragma once

#include "Platform/Net/ReachabilityMonitor.h"

#include <QObject>

#include <memory>

namespace Linkpace {

class SpeedTestByOokla;

// Watches whether the internet is reachable and, when it becomes so while the engine has no
// chosen servers, asks the engine to prepare. Main thread only.
class NetworkInfoDetector final : public QObject
{
    Q_OBJECT

public:
    // Over rtnetlink, for the shared engine.
    static NetworkInfoDetector &shared();

    NetworkInfoDetector(std::unique_ptr<ReachabilityMonitor> reachability, SpeedTestByOokla &engine,
                        QObject *parent = nullptr);
    ~NetworkInfoDetector() override;

    ReachabilityMonitor *reachability() const { return m_reachability.get(); }
    bool notifierStarted() const { return m_notifierStarted; }

    void startMonitoring();
    void stopMonitoring();

private:
    void handleReachable();
    void handleUnreachable();

    const std::unique_ptr<ReachabilityMonitor> m_reachability;
    bool m_notifierStarted = false;
    SpeedTestByOokla &m_engine;
};

} // namespace Linkpace
