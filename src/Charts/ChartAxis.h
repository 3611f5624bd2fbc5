// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AxisValueFormatter.h"

#include <QColor>
#include <QList>

#include <memory>
#include <optional>

namespace Linkpace {

// One axis of a chart: its range (fixed, or taken from the data), where its labels and grid lines
// stand, and how its labels read. The x axis draws its labels below the plot; the y axes draw
// grid lines only (no chart here shows y labels).
class ChartAxis
{
public:
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool drawLabelsEnabled() const { return m_drawLabels; }
    void setDrawLabelsEnabled(bool draw) { m_drawLabels = draw; }
    bool drawGridLinesEnabled() const { return m_drawGridLines; }
    void setDrawGridLinesEnabled(bool draw) { m_drawGridLines = draw; }
    QColor labelTextColor() const { return m_labelTextColor; }
    void setLabelTextColor(const QColor &color) { m_labelTextColor = color; }
    QColor gridColor() const { return m_gridColor; }

    // About this many labels (and grid lines) over the range, at a round step.
    int labelCount() const { return m_labelCount; }
    void setLabelCount(int count) { m_labelCount = std::max(count, 1); }
    // The smallest step between two labels.
    void setGranularity(double granularity) { m_granularity = granularity; }

    std::optional<double> axisMinimum() const { return m_minimum; }
    void setAxisMinimum(double minimum) { m_minimum = minimum; }
    std::optional<double> axisMaximum() const { return m_maximum; }
    void setAxisMaximum(double maximum) { m_maximum = maximum; }

    void setValueFormatter(std::shared_ptr<const AxisValueFormatter> formatter)
    {
        m_formatter = std::move(formatter);
    }
    // The formatter's text, or the value in its shortest form.
    QString label(double value) const;

    // Where labels stand within [minimum, maximum]: multiples of a round step of about
    // range / labelCount, never finer than the granularity.
    QList<double> axisValues(double minimum, double maximum) const;

private:
    bool m_enabled = true;
    bool m_drawLabels = true;
    bool m_drawGridLines = true;
    QColor m_labelTextColor = Qt::black;
    QColor m_gridColor = QColor(128, 128, 128, 90);
    int m_labelCount = 6;
    double m_granularity = 0;
    std::optional<double> m_minimum;
    std::optional<double> m_maximum;
    std::shared_ptr<const AxisValueFormatter> m_formatter;
};

} // namespace Linkpace
