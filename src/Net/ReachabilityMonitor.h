// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <optional>

namespace Linkpace {

// Watches whether the internet can be reached at all (no particular host). Lives on the main
// thread and calls its handlers there: once with the state it finds when started, then on every
// change between reachable and unreachable. Nothing is called while the notifier is stopped.
class ReachabilityMonitor : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(ReachabilityMonitor *monitor)>;

    using QObject::QObject;

    void setReachableHandler(Handler handler) { m_reachable = std::move(handler); }
    void setUnreachableHandler(Handler handler) { m_unreachable = std::move(handler); }

    // False when the notifier cannot be started; it is then not running.
    virtual bool startNotifier() = 0;
    virtual void stopNotifier() = 0;

protected:
    // Calls the handler of the state when it differs from the last one reported.
    void report(bool reachable);
    // Forgets the last report, so that the state found at the next start is reported.
    void resetReportedState() { m_reported.reset(); }

private:
    Handler m_reachable;
    Handler m_unreachable;
    std::optional<bool> m_reported;
};

} // namespace Linkpace
