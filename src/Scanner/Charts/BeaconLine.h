// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Charts/LineChartDataSet.h"

#include "Scanner/Records/WifiDetailResult.h"

#include <memory>

namespace Linkpace {

// A record's signal line that reads its points from the record's own beacons (x: seconds since
// 1970, y: dBm + 100) instead of holding them again: the beacons are kept for the life of the
// process, and a copy of each as a chart entry doubled what an hour of scans costs in memory.
// The beacons never move once appended, so a copy of the line (which reads as many as the line
// had taken in) may be drawn on another thread while the record gains more.
class BeaconLine final : public LineChartDataSet
{
public:
    explicit BeaconLine(std::shared_ptr<const WifiDetailResult> record);

    qsizetype entryCount() const override { return m_count; }
    ChartEntry entryAt(qsizetype index) const override;

    // Takes in the beacons the record gained since. False when they do not follow in time (a
    // clock stepped back): the line's points would not be in order, and it must be made anew
    // from sorted entries.
    bool catchUp();

private:
    // Held, so that the beacons outlive the line.
    std::shared_ptr<const WifiDetailResult> m_record;
    qsizetype m_count = 0;
};

} // namespace Linkpace
