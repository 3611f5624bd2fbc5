// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LineChartDataSet.h"

#include <memory>
#include <vector>

namespace Linkpace {

// The line data sets of one chart, drawn in this order (later ones on top).
struct LineChartData
{
    std::vector<std::shared_ptr<LineChartDataSet>> dataSets;
};

} // namespace Linkpace
