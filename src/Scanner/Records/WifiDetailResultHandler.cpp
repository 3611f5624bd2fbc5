// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiDetailResultHandler.h"

#include "Basics/Color.h"

#include <QRandomGenerator>
#include <QSet>

namespace Linkpace {

WifiDetailResultHandler &WifiDetailResultHandler::shared()
{
    // A function-local static, made on the first call with the system clock and random colours.
    static WifiDetailResultHandler handler;
    return handler;
}

// An empty std::function falls back to the default, so callers may pass either source alone.
WifiDetailResultHandler::WifiDetailResultHandler(Clock clock, ColorSource colors)
    : m_clock(clock ? std::move(clock) : Clock(&QDateTime::currentMSecsSinceEpoch))
    , m_colors(colors ? std::move(colors) : ColorSource(&randomColorHexString))
{ }

void WifiDetailResultHandler::mergeScanBatch(
    const QList<std::shared_ptr<const WifiDetail>> &batch,
    const std::function<void(const WifiDetailResultList &)> &completion)
{
    // The BSSIDs of this batch; after the merge they decide every record's exist flag.
    QSet<QString> seen;
    seen.reserve(batch.size());
    for (const auto &detail : batch) {
        // The clock is read for every detail; epoch milliseconds skip the time-zone work.
        const Beacon beacon(m_clock(), detail->rssi, detail->noise, detail->snr);
        seen.insert(detail->bssid);
        // operator[] inserts a null pointer for a BSSID not yet known, and the next branch fills
        // it.
        auto &record = m_results[detail->bssid];
        if (!record) {
            record = std::make_shared<WifiDetailResult>(detail);
            record->m_colorHexStr = m_colors();
            // Colour text that does not parse leaves the record grey.
            record->m_color = Color::fromHex(record->m_colorHexStr).value_or(QColor(Qt::gray));
            // The first rssi seeds both max and min, and later beacons only widen them.
            record->m_maxSignal = detail->rssi;
            record->m_minSignal = detail->rssi;
        } else {
            record->m_maxSignal = std::max(record->m_maxSignal, detail->rssi);
            record->m_minSignal = std::min(record->m_minSignal, detail->rssi);
        }
        record->m_beacons.append(beacon);
        record->m_rssiSum += detail->rssi;
        // Example: beacons at -60 and -70 give a sum of -130 over 2 beacons, so the average is
        // -65.
        record->m_avgSignal = double(record->m_rssiSum) / double(record->m_beacons.size());
    }

    WifiDetailResultList all;
    all.reserve(m_results.size());
    for (const auto &record : std::as_const(m_results)) {
        // Every record is updated, including those missing from this batch, which become false.
        record->m_exist = seen.contains(record->m_wifiDetail->bssid);
        all.append(record);
    }
    // The completion runs synchronously, after all records have been updated.
    completion(all);
}

QString randomColorHexString()
{
    // Fifteen characters; bounded(15) draws 0...14, so the index never reaches the string's
    // terminating null.
    static constexpr char16_t alphabet[] = u"123456789abcdef";
    // Starts as seven '#' characters, and positions 1 to 6 are then overwritten.
    QString color(7, u'#');
    for (int i = 1; i < 7; ++i)
        color[i] = QChar(alphabet[QRandomGenerator::global()->bounded(15)]);
    return color;
}

} // namespace Linkpace
