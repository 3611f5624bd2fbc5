// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

#include <limits>
#include <optional>

namespace Linkpace {

// One signal sample of one network in one scan batch, as BeaconList keeps it and hands it back.
// Noise and SNR are absent where the radio measured no noise.
class Beacon
{
public:
    Beacon(qint64 msecsSinceEpoch, qint64 rssi, std::optional<qint64> noise,
           std::optional<qint64> snr)
        : m_msecsSinceEpoch(msecsSinceEpoch)
        , m_rssi(qint32(rssi))
        , m_noise(packed(noise))
        , m_snr(packed(snr))
    { }

    QDateTime timestamp() const { return QDateTime::fromMSecsSinceEpoch(m_msecsSinceEpoch); }
    // The same moment without a date object: making one costs a time-zone lookup.
    qint64 msecsSinceEpoch() const { return m_msecsSinceEpoch; }
    qint64 rssi() const { return m_rssi; }
    std::optional<qint64> noise() const { return unpacked(m_noise); }
    std::optional<qint64> snr() const { return unpacked(m_snr); }

private:
    // Signal figures are dBm and dB: far inside 32 bits, so the lowest value is free to stand
    // for "not measured".
    static constexpr qint32 kUnknown = std::numeric_limits<qint32>::min();
    static qint32 packed(std::optional<qint64> value) { return value ? qint32(*value) : kUnknown; }
    static std::optional<qint64> unpacked(qint32 value)
    {
        return value == kUnknown ? std::nullopt : std::optional<qint64>(value);
    }

    qint64 m_msecsSinceEpoch;
    qint32 m_rssi;
    qint32 m_noise;
    qint32 m_snr;
};

} // namespace Linkpace
