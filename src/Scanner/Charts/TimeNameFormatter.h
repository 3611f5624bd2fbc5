// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Charts/AxisValueFormatter.h"

namespace Linkpace {

// Reads an axis value as seconds since 1970 and shows that moment's local time, "HH:mm:ss".
class TimeNameFormatter final : public AxisValueFormatter
{
public:
    QString stringForValue(double value) const override;
};

} // namespace Linkpace
