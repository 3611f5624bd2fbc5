// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Linkpace {

// Gives an axis the text to draw under one of its values.
class AxisValueFormatter
{
public:
    virtual ~AxisValueFormatter() = default;
    virtual QString stringForValue(double value) const = 0;
};

} // namespace Linkpace
