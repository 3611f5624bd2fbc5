// SPDX-License-Identifier: GPL-3.0-or-later
#include "BeaconLine.h"

#include "ChartValues.h"

namespace Linkpace {

// The line is labelled with the network's SSID and starts with no entries until catchUp takes them
// in.
BeaconLine::BeaconLine(std::shared_ptr<const WifiDetailResult> record)
    : LineChartDataSet({}, record->wifiDetail()->ssid), m_record(std::move(record))
{ }

ChartEntry BeaconLine::entryAt(qsizetype index) const
{
    const BeaconList &beacons = m_record->beacons();
    // Milliseconds are divided into seconds, so 1500 ms gives x = 1.5.
    return {double(beacons.msecsSinceEpochAt(size_t(index))) / 1000,
            plottedSignal(beacons.rssiAt(size_t(index)))};
}

bool BeaconLine::catchUp()
{
    const BeaconList &beacons = m_record->beacons();
    // m_count moves past accepted entries only. On a step back in time it stops at the offending
    // index, and the entries before it stay counted.
    for (; size_t(m_count) < beacons.size(); ++m_count) {
        const ChartEntry entry = entryAt(m_count);
        if (m_count > 0 && entry.x < entryAt(m_count - 1).x)
            return false;
        widenRanges(entry, m_count == 0);
    }
    return true;
}

} // namespace Linkpace
