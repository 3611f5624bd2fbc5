// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrafficRates.h"

#include "Basics/ByteCountFormatter.h"
#include "Link/LinkSample.h"

#include <cmath>

namespace Linkpace {

std::optional<TrafficRates> trafficRates(const LinkSample &sample)
{
    // Without a traffic reading there is nothing to format, so the caller gets no rates at all.
    if (!sample.traffic)
        return std::nullopt;
    const ByteCountFormatter &formatter = byteCountFormatter();
    const auto text = [&formatter](double bytesPerSecond) {
        // Rounds to whole bytes before formatting: 1499.6 bytes per second becomes 1500.
        return formatter.string(std::llround(bytesPerSecond)) + QStringLiteral("/s");
    };
    return TrafficRates {text(sample.traffic->receivedBytesPerSecond),
                         text(sample.traffic->sentBytesPerSecond)};
}

} // namespace Linkpace
