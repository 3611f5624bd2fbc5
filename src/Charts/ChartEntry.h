// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Linkpace {

// One point of a data set, in the chart's values.
struct ChartEntry
{
    double x = 0;
    double y = 0;

    friend bool operator==(const ChartEntry &, const ChartEntry &) = default;
};

// "ChartEntry, x: 5, y: 39": what the console shows of an entry.
QString description(const ChartEntry &entry);

} // namespace Linkpace
