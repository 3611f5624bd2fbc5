// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Charts/LineChartView.h"

#include <memory>

namespace Linkpace {

// A live speed chart of the main window: one filled curve that grows by a point per tick, over
// the fixed x range 5 to 79 and a value axis from 0 up to the largest point. No axes, legend or
// interaction are shown; the background is a rounded panel from the palette. Made from the
// window's layout.
class SpeedTestChart : public LineChartView
{
    Q_OBJECT

public:
    explicit SpeedTestChart(QWidget *parent = nullptr);

    // The line of a fresh chart; its fill is what shows (the line itself is drawn 0 wide).
    static QColor plainGreen() { return QColor(0x00, 0xFF, 0x00); }
    static QColor systemGreen() { return QColor(0x34, 0xC7, 0x59); }
    static QColor systemOrange() { return QColor(0xFF, 0x95, 0x00); }

    // The chart's one data set; absent until setupChart() has run.
    const std::shared_ptr<LineChartDataSet> &line() const { return m_line; }
    void setLine(std::shared_ptr<LineChartDataSet> line) { m_line = std::move(line); }

    // A new, empty line with the chart's styling, as the chart's only data set.
    void setupChart();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<LineChartDataSet> m_line;
};

} // namespace Linkpace
