// SPDX-License-Identifier: GPL-3.0-or-later
#include "SignalLineCache.h"

#include "SignalLine.h"

#include <QSet>

namespace Linkpace {

std::shared_ptr<LineChartDataSet>
SignalLineCache::line(const std::shared_ptr<WifiDetailResult> &record, const QColor &color)
{
    const BeaconList &beacons = record->beacons();
    // operator[] adds an empty entry for a record not seen before, and that empty entry makes the
    // next test build a line.
    Line &kept = m_lines[record.get()];
    // Holding fewer beacons than were already read means the list did not just grow, so the line
    // starts over from 0.
    if (!kept.line || kept.beacons > beacons.size()) {
        auto reading = std::make_shared<BeaconLine>(record);
        SignalLine::style(*reading, color);
        kept = {record, reading, reading, 0};
    }
    // When catchUp() returns false, the record switches to a line of its own copied entries. From
    // then on, that line grows by addEntry() for each new beacon.
    if (kept.reading && !kept.reading->catchUp()) {
        kept.reading.reset();
        kept.line = SignalLine::make(*record, color);
    } else if (!kept.reading) {
        for (; kept.beacons < beacons.size(); ++kept.beacons)
            kept.line->addEntry(SignalLine::entry(beacons[kept.beacons]));
    }
    kept.beacons = beacons.size();
    std::shared_ptr<LineChartDataSet> shown;
    // The chart gets a fresh copy each call. Later growth of the kept line then never changes what
    // a drawing already in progress reads.
    if (kept.reading)
        shown = std::make_shared<BeaconLine>(*kept.reading);
    else
        shown = std::make_shared<LineChartDataSet>(*kept.line);
    shown->setColor(color);
    return shown;
}

void SignalLineCache::retain(const WifiDetailResultList &shown)
{
    QSet<const WifiDetailResult *> records;
    records.reserve(shown.size());
    for (const auto &record : shown)
        records.insert(record.get());
    // Lines are keyed by address, so any record pointer not in `shown` is dropped.
    m_lines.removeIf([&records](const auto &each) { return !records.contains(each.key()); });
}

} // namespace Linkpace
