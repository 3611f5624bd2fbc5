// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimeNameFormatter.h"

#include "Basics/DateStrings.h"

#include <cmath>

namespace Linkpace {

QString TimeNameFormatter::stringForValue(double value) const
{
    // QDateTime holds about ±292 million years in milliseconds; beyond that there is no time.
    constexpr double kLimitSeconds = 9.2e12;
    if (!std::isfinite(value) || std::abs(value) > kLimitSeconds)
        return {};
    return toTimeString(QDateTime::fromMSecsSinceEpoch(qint64(std::floor(value * 1000))));
}

} // namespace Linkpace
