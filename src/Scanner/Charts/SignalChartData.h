// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

namespace Linkpace {

// One signal sample of the network the detail page shows.
struct SignalChartData
{
    QColor color;
    QString ssid;
    QString bssid;
    qint64 rssi = 0; // dBm
    QDateTime time;
};

} // namespace Linkpace
