// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpeedText.h"

#include <cmath>

namespace Linkpace {

QString mbpsText(double bytesPerSecond)
{
    const double mbps =
        std::isfinite(bytesPerSecond) && bytesPerSecond > 0 ? bytesPerSecond * 8 / 1e6 : 0.0;
    // QString::number ignores the locale, unlike printf under a QApplication (it sets LC_NUMERIC).
    return QString::number(mbps, 'f', 2);
}

double mbpsValue(double bytesPerSecond)
{
    return mbpsText(bytesPerSecond).toDouble();
}

} // namespace Linkpace
