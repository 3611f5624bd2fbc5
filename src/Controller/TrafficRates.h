#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace Linkpace {

// The per-second texts ("1.5 MB/s") of one traffic reading.
struct TrafficRates
{
    QString received;
    QString sent;
};

// Absent when the reading lacks either count or holds one that is no 64-bit number.
std::optional<TrafficRates> trafficRates(const QVariantMap &traffic);

} // namespace Linkpace
