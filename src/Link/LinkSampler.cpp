// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkSampler.h"

#include "NetworkInfo.h"
#include "Wifi/WifiClient.h"
#include "Wifi/WifiInterface.h"

#include <chrono>
#include <utility>

namespace Linkpace {

namespace {

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// For example, 250000 bytes over 1000 ms gives 250000 B/s. A zero interval, as on the first
// reading, gives 0.
double perSecond(quint64 bytes, qint64 intervalMs)
{
    return intervalMs > 0 ? double(bytes) * 1000.0 / double(intervalMs) : 0.0;
}

} // namespace

LinkSampler::LinkSampler(NetworkInfo &networkInfo, WifiClient *wifi, Clock clock)
    : m_networkInfo(networkInfo)
    , m_wifi(wifi)
    , m_clock(clock ? std::move(clock) : Clock(steadyMs))
    , m_reader(new QObject)
{
    m_thread.setObjectName(QStringLiteral("Link sampler"));
    // The reader has no parent, so it can be moved. The thread starts in start(), not here.
    m_reader->moveToThread(&m_thread);
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &LinkSampler::tick);
}

LinkSampler::~LinkSampler()
{
    // The thread quits and is waited for before the reader is deleted, so no read() is running on
    // it at that point.
    m_timer.stop();
    m_thread.quit();
    m_thread.wait();
    delete m_reader;
}

void LinkSampler::start()
{
    // The thread is started only once; a start() after stop() reuses the running thread.
    if (!m_thread.isRunning())
        m_thread.start(QThread::LowPriority);
    m_timer.start();
    sampleNow();
}

void LinkSampler::stop()
{
    m_timer.stop();
}

void LinkSampler::sampleNow()
{
    if (m_reading) {
        // Every request made during a reading folds into one more reading, taken when this one is
        // delivered.
        m_again = true;
        return;
    }
    m_reading = true;
    QMetaObject::invokeMethod(
        m_reader, [this] { read(); }, Qt::QueuedConnection);
}

void LinkSampler::tick()
{
    // Unlike sampleNow(), a tick that falls during a reading is dropped rather than deferred.
    if (!m_reading)
        sampleNow();
}

void LinkSampler::read()
{
    LinkSample sample;
    // Runs on the reader thread, the only place that touches the counter and the previous time.
    sample.number = ++m_readings;
    const qint64 now = m_clock();
    if (const auto traffic = m_networkInfo.networkTraffic()) {
        // A failed reading keeps the previous totals, so the interval runs from the last good one.
        const qint64 interval = m_previousReadingMs < 0 ? 0 : now - m_previousReadingMs;
        m_previousReadingMs = now;
        sample.traffic = LinkSample::Traffic {
            perSecond(traffic->current.receivedBytes, interval),
            perSecond(traffic->current.sentBytes, interval),
            interval,
        };
    }
    if (const auto interface = m_wifi ? m_wifi->interface() : nullptr) {
        sample.interfaceName = interface->interfaceName();
        sample.hardwareAddress = interface->hardwareAddress();
        sample.link = interface->link();
    }
    // The sample is copied into the queued call, so the main thread receives it without sharing
    // the reader's state.
    QMetaObject::invokeMethod(
        this, [this, sample] { deliver(sample); }, Qt::QueuedConnection);
}

void LinkSampler::deliver(const LinkSample &sample)
{
    m_latest = sample;
    // Cleared before the signal, so a slot that calls sampleNow() starts a reading at once.
    m_reading = false;
    Q_EMIT sampled(m_latest);
    if (std::exchange(m_again, false))
        sampleNow();
}

} // namespace Linkpace
