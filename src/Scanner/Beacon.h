#pragma once

#include <QDateTime>

namespace Linkpace {

// One signal sample of one network in one scan batch. Compact (24 bytes): a network seen for an
// hour holds 720 of them and none is ever dropped.
class Beacon
{
public:
    Beacon(qint64 msecsSinceEpoch, qint64 rssi, qint64 noise, qint64 snr)
        : m_msecsSinceEpoch(msecsSinceEpoch)
        , m_rssi(qint32(rssi))
        , m_noise(qint32(noise))
        , m_snr(qint32(snr))
    { }

    QDateTime timestamp() const { return QDateTime::fromMSecsSinceEpoch(m_msecsSinceEpoch); }
    // The same moment without a date object: making one costs a time-zone lookup.
    qint64 msecsSinceEpoch() const { return m_msecsSinceEpoch; }
    qint64 rssi() const { return m_rssi; }
    qint64 noise() const { return m_noise; }
    qint64 snr() const { return m_snr; }

private:
    qint64 m_msecsSinceEpoch;
    // Signal figures are dBm and dB: far inside 32 bits.
    qint32 m_rssi;
    qint32 m_noise;
    qint32 m_snr;
};

} // namespace Linkpace
