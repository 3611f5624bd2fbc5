// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkDrain.h"

#include <QElapsedTimer>

namespace Linkpace {

LinkDrain::LinkDrain(std::unique_ptr<InterfaceCounters> counters, std::function<qint64()> clock,
                     QObject *parent)
    : QObject(parent), m_counters(std::move(counters)), m_clock(std::move(clock))
{
    m_timer.setInterval(kPollMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &LinkDrain::poll);
}

LinkDrain::~LinkDrain() = default;

qint64 LinkDrain::nowMs() const
{
    if (m_clock)
        return m_clock();
    // When no clock is given, one timer started at first use serves every drain; only differences
    // between its readings are used.
    static const QElapsedTimer start = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return start.elapsed();
}

void LinkDrain::wait(double downloadBytesPerSecond, std::function<void()> drained)
{
    cancel();
    m_drained = std::move(drained);
    // A download measured at 50 MB/s, for example, counts as drained once fewer than 5 MB/s
    // arrive. The test below also catches zero, negative and NaN rates.
    m_quietBytesPerSecond = downloadBytesPerSecond / 10;
    m_startMs = m_lastMs = nowMs();
    QString error;
    const std::optional<InterfaceTraffic> reading = m_counters->traffic(&error);
    // Nothing to wait for on a download that measured nothing, or without counters to watch.
    if (!reading || !(m_quietBytesPerSecond > 0)) {
        // The end is queued so that `drained` never runs inside wait(). A cancel() or a newer
        // wait() changes m_round, and the stale end then does nothing.
        QTimer::singleShot(0, this, [this, round = m_round] {
            if (round == m_round)
                finish();
        });
        return;
    }
    m_lastReading = *reading;
    m_timer.start();
}

void LinkDrain::cancel()
{
    ++m_round;
    m_timer.stop();
    m_drained = nullptr;
}

void LinkDrain::poll()
{
    const qint64 now = nowMs();
    QString error;
    const std::optional<InterfaceTraffic> reading = m_counters->traffic(&error);
    // A counter that cannot be read ends the wait at once, as does passing kMaxWaitMs since the
    // start.
    if (!reading || now - m_startMs >= kMaxWaitMs) {
        finish();
        return;
    }
    const qint64 intervalMs = now - m_lastMs;
    // When no time has passed, the reading is not advanced, so the next poll covers both
    // intervals. As a worked rate, 300000 bytes in 100 ms is 3 MB/s.
    if (intervalMs <= 0)
        return;
    const quint64 received = trafficBetween(m_lastReading, *reading).receivedBytes;
    m_lastReading = *reading;
    m_lastMs = now;
    if (double(received) * 1000.0 / double(intervalMs) < m_quietBytesPerSecond)
        finish();
}

void LinkDrain::finish()
{
    m_timer.stop();
    // m_drained is cleared before the call, so `drained` may start a new wait.
    if (const std::function<void()> drained = std::exchange(m_drained, nullptr))
        drained();
}

} // namespace Linkpace
