// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace Linkpace {

// One finished speed test.
struct History
{
    std::optional<QDateTime> date; // the moment it was saved
    double download = 0; // Mbps, two decimals
    qint32 ping = 0; // ms
    std::optional<QString> ssid; // the Wi-Fi network's name then; empty when there was none
    double upload = 0; // Mbps, two decimals

    bool operator==(const History &) const = default;
};

} // namespace Linkpace
