// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BeaconLine.h"

#include "Scanner/Records/WifiDetailResultHandler.h"

#include <QHash>

#include <memory>

namespace Linkpace {

// The signal chart's lines kept between redraws, one per shown record. A record's beacons are
// only ever appended, so its line is made once and then grows by the beacons each batch adds: a
// redraw costs what is new, not every sample of every network again. The lines read the records'
// own beacons; only a record whose beacons went back in time gets a line of sorted entries.
//
// The chart draws on a worker thread while the next scan is merged: what it is handed is a copy
// of the kept line as it is now (how many beacons it reads, its ranges, its style), which no one
// changes after. The copy shares the kept line's merged columns (only drawings touch those) and,
// for a line of sorted entries, its entries until the kept one grows.
class SignalLineCache
{
public:
    // The record's stepped line with all of its beacons, in `color`: a copy of its own, for the
    // caller to style further and then leave as it is.
    std::shared_ptr<LineChartDataSet> line(const std::shared_ptr<WifiDetailResult> &record,
                                           const QColor &color);
    // Forgets the lines of records that are not among `shown`.
    void retain(const WifiDetailResultList &shown);

private:
    struct Line
    {
        // Held, so that its address names no other record while the line is kept.
        std::shared_ptr<const WifiDetailResult> record;
        std::shared_ptr<LineChartDataSet> line;
        // The line when it reads the record's beacons, else absent.
        std::shared_ptr<BeaconLine> reading;
        size_t beacons = 0;
    };

    QHash<const WifiDetailResult *, Line> m_lines;
};

} // namespace Linkpace
