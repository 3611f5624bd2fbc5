// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/InterfaceCounters.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace Linkpace {

// Holds the upload phase back until the cancelled download has left the link. Its tail keeps
// arriving for a while from the access link's buffer, and an upload timed meanwhile shares the
// line with it and reads low. The link counts as drained when the received rate falls below a
// tenth of the download's result, or after kMaxWaitMs at most.
class LinkDrain final : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPollMs = 100;
    static constexpr int kMaxWaitMs = 1500;

    // `clock`: milliseconds on a steady clock; empty: the system's.
    explicit LinkDrain(std::unique_ptr<InterfaceCounters> counters,
                       std::function<qint64()> clock = {}, QObject *parent = nullptr);
    ~LinkDrain() override;

    // Calls `drained` once, on this thread, from the event loop. A wait under way is dropped.
    void wait(double downloadBytesPerSecond, std::function<void()> drained);
    void cancel();
    bool isWaiting() const { return bool(m_drained); }

private:
    void poll();
    void finish();
    qint64 nowMs() const;

    const std::unique_ptr<InterfaceCounters> m_counters;
    const std::function<qint64()> m_clock;
    QTimer m_timer;
    std::function<void()> m_drained;
    double m_quietBytesPerSecond = 0;
    qint64 m_startMs = 0;
    qint64 m_lastMs = 0;
    InterfaceTraffic m_lastReading;
    int m_round = 0; // tells a wait's queued end from a later wait's
};

} // namespace Linkpace
