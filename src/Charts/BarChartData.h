// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BarChartDataSet.h"

#include <memory>

namespace Linkpace {

// One bar data set and the width of each bar in x units.
struct BarChartData
{
    std::shared_ptr<BarChartDataSet> dataSet;
    double barWidth = 0.85;
};

} // namespace Linkpace
