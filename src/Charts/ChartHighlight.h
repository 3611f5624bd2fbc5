// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QString>

namespace Linkpace {

// The entry a chart highlights: its values, the index of its data set and its pixel position in
// the chart view (x from the left edge, y down from the top edge).
struct ChartHighlight
{
    double x = 0;
    double y = 0;
    qsizetype dataSetIndex = 0;
    QPointF pixel;

    friend bool operator==(const ChartHighlight &, const ChartHighlight &) = default;
};

QString description(const ChartHighlight &highlight);

} // namespace Linkpace
