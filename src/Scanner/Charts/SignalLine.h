// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Charts/LineChartDataSet.h"

#include "Scanner/Records/WifiDetailResult.h"

#include <memory>

namespace Linkpace {

class LineChartView;

// What the signal chart and the detail page's signal thumbnail share.
namespace SignalLine {

// No data text, time labels below the plot (about `timeLabels` of them), no vertical grid, the
// value axis 0...100 with a grid line every `gridStep`, highlight per click.
void setupChart(LineChartView *chart, int timeLabels, double gridStep);

// A beacon as a point of the signal chart: x seconds since 1970, y dBm + 100.
ChartEntry entry(const Beacon &beacon);

// One stepped line of the record's beacons (x: seconds since 1970, y: dBm + 100) in `color`,
// labelled with its name: filled, with a vertical highlight line of 1.5 and a line of 2.
std::shared_ptr<LineChartDataSet> make(const WifiDetailResult &record, const QColor &color);
// How make() draws a line, for one made otherwise.
void style(LineChartDataSet &line, const QColor &color);

} // namespace SignalLine
} // namespace Linkpace
