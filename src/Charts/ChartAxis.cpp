// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartAxis.h"

#include <cmath>

namespace Linkpace {

QString ChartAxis::label(double value) const
{
    return m_formatter ? m_formatter->stringForValue(value) : QString::number(value);
}

QList<double> ChartAxis::axisValues(double minimum, double maximum) const
{
    const double range = maximum - minimum;
    // An empty range, a reversed one, or one that is not a finite number has no labels.
    if (!std::isfinite(range) || range <= 0)
        return {};
    double step = std::max(range / m_labelCount, m_granularity);
    // Round the step: 1, 2, 3, 4, 5 or 10 times a power of ten.
    const double magnitude = std::pow(10.0, std::floor(std::log10(step)));
    // From 0 to 100 at 6 labels, a step of 16.67 has magnitude 10 and digit 2, giving a step of
    // 20. The small epsilon keeps an exact digit such as 2 from rounding up to 3.
    const double digit = std::ceil(step / magnitude - 1e-9);
    step = (digit > 5 ? 10 : digit) * magnitude;
    step = std::max(step, m_granularity);

    QList<double> values;
    const double first = std::ceil(minimum / step - 1e-9) * step;
    // Each value is the first one plus a whole multiple of the step, so errors do not add up. At
    // most 1000 values are made, and the epsilon keeps a maximum that is itself a multiple.
    for (double value = first; value <= maximum + step * 1e-9 && values.size() < 1000;
         value = first + step * double(values.size()))
        values.append(value == 0 ? 0.0 : value); // no "-0"
    return values;
}

} // namespace Linkpace
