// SPDX-License-Identifier: GPL-3.0-or-later
#include "SignalLineCache.h"

#include "SignalLine.h"

#include <QSet>

namespace Linkpace {

std::shared_ptr<LineChartDataSet>
SignalLineCache::line(const std::shared_ptr<WifiDetailResult> &record, const QColor &color)
{
    const BeaconList &beacons = record->beacons();
    Line &kept = m_lines[record.get()];
    if (!kept.line || kept.beacons > beacons.size()) {
        auto reading = std::make_shared<BeaconLine>(record);
        SignalLine::style(*reading, color);
        kept = {record, reading, reading, 0};
    }
    if (kept.reading) {
        if (kept.reading->catchUp()) {
            kept.beacons = beacons.size();
            kept.line->setColor(color);
            return kept.line;
        }
        kept.reading.reset();
        kept.line = SignalLine::make(*record, color);
        kept.beacons = beacons.size();
        return kept.line;
    }
    for (; kept.beacons < beacons.size(); ++kept.beacons)
        kept.line->addEntry(SignalLine::entry(beacons[kept.beacons]));
    kept.line->setColor(color);
    return kept.line;
}

void SignalLineCache::retain(const WifiDetailResultList &shown)
{
    QSet<const WifiDetailResult *> records;
    records.reserve(shown.size());
    for (const auto &record : shown)
        records.insert(record.get());
    m_lines.removeIf([&records](const auto &each) { return !records.contains(each.key()); });
}

} // namespace Linkpace
