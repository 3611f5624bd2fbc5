// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace Linkpace {

// One bar of the detail page's channel and name charts.
struct ChannelChartData
{
    QString bssid;
    QString ssid;
    // The record's mean signal truncated toward zero (dBm); absent when the mean is no number.
    std::optional<qint64> avgSignal;
    QColor fillColor;
};

} // namespace Linkpace
