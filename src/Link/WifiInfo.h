// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace Linkpace {

// One network of a scan as the link facade offers it (raw numbers of the Wi-Fi enumerations).
struct WifiInfo
{
    QString ssid;
    QString bssid;
    qint64 rssi = 0;
    qint64 noise = 0;
    qint64 beaconInterval = 0;
    QString countryCode;
    qint64 channelNumber = 0;
    qint64 channelWidth = 0;
    qint64 channelBand = 0;
    qint64 security = 0;
    QList<qint64> phyModels;
};

} // namespace Linkpace
