// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace Linkpace {

struct LinkSample;

// The per-second texts ("1.5 MB/s") of one link sample's traffic.
struct TrafficRates
{
    QString received;
    QString sent;
};

// Absent when the sample has no traffic reading (the counters could not be read).
std::optional<TrafficRates> trafficRates(const LinkSample &sample);

} // namespace Linkpace
