// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WifiChannel.h"
#include "WifiEnumerations.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace Linkpace {

// The network the interface is joined to, as one consistent reading. Absent values are unknown.
struct WifiLink
{
    QByteArray ssidData;
    std::optional<QString> ssid;
    std::optional<QString> bssid;
    std::optional<int> rssiValue; // dBm
    std::optional<int> noiseMeasurement; // dBm
    std::optional<double> transmitRate; // Mbit/s
    std::optional<WifiChannel> wlanChannel;
    std::optional<CWPHYMode> activePHYMode;
    std::optional<CWSecurity> security;
    std::optional<QString> countryCode;
};

} // namespace Linkpace
