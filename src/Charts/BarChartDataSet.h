// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChartDataSet.h"

namespace Linkpace {

// One bar per entry, centred on its x, from 0 up to its y.
class BarChartDataSet final : public ChartDataSet
{
public:
    using ChartDataSet::ChartDataSet;

    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }
    // A highlighted bar is painted over in the highlight colour at this alpha.
    double highlightAlpha() const { return m_highlightAlpha; }
    void setHighlightAlpha(double alpha) { m_highlightAlpha = alpha; }

private:
    QColor m_color = QColor(140, 234, 255);
    double m_highlightAlpha = 120.0 / 255.0;
};

} // namespace Linkpace
