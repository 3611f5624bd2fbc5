// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinkSample.h"

#include <QObject>
#include <QThread>
#include <QTimer>

#include <functional>

namespace Linkpace {

class NetworkInfo;
class WifiClient;

// Reads the link once a second for every view: the traffic counters (through the link facade,
// which nobody else asks for traffic) and the Wi-Fi link, on a thread of its own so that a slow
// driver never stalls the windows. Views show the latest sample and follow `sampled`.
//
// A reading that outlasts a tick is not stacked: ticks that fall inside it are dropped. Created,
// started, stopped and read on the main thread; `sampled` is emitted there.
class LinkSampler final : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 1000;
    // Milliseconds on a steady clock; a test passes its own.
    using Clock = std::function<qint64()>;

    // `wifi` may be null (no Wi-Fi client). Both must outlive the sampler.
    LinkSampler(NetworkInfo &networkInfo, WifiClient *wifi, Clock clock = {});
    ~LinkSampler() override;

    // Starts ticking with a reading at once; stop() ends the ticks (a reading in progress still
    // comes: it runs on the reader's thread, which the main thread never waits for).
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    bool isReading() const { return m_reading; }

    // A reading now, out of the tick (the joined network changed). Taken after the one in
    // progress when there is one.
    void sampleNow();

    const LinkSample &latest() const { return m_latest; }

Q_SIGNALS:
    void sampled(const Linkpace::LinkSample &sample);

private:
    void tick();
    void read();
    void deliver(const LinkSample &sample);

    NetworkInfo &m_networkInfo;
    WifiClient *m_wifi;
    Clock m_clock;
    QTimer m_timer;
    QThread m_thread;
    QObject *m_reader = nullptr; // lives on m_thread

    // Main thread.
    LinkSample m_latest;
    bool m_reading = false;
    bool m_again = false;

    // Reader thread.
    qint64 m_previousReadingMs = -1;
    quint64 m_readings = 0;
};

} // namespace Linkpace
