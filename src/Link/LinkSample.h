// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Wifi/WifiLink.h"

#include <QString>

#include <optional>

namespace Linkpace {

// One reading of the link: the traffic of the links to the outside together and the Wi-Fi link's
// values, taken together once a second by the link sampler.
struct LinkSample
{
    struct Traffic
    {
        double receivedBytesPerSecond = 0;
        double sentBytesPerSecond = 0;
        // The time the rates cover; 0 for the first reading, which has nothing to compare with
        // and reports no traffic.
        qint64 intervalMs = 0;
    };

    // Counts up from 1 with every reading; 0 until the first.
    quint64 number = 0;
    // Absent when the counters could not be read.
    std::optional<Traffic> traffic;
    // The Wi-Fi interface; absent on a machine without one.
    std::optional<QString> interfaceName;
    std::optional<QString> hardwareAddress;
    // The joined network; absent while not joined.
    std::optional<WifiLink> link;

    std::optional<QString> ssid() const { return link ? link->ssid : std::nullopt; }
};

} // namespace Linkpace
