// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChartViewBase.h"
#include "LineChartData.h"

namespace Linkpace {

// A chart of lines. Stepped lines cost what the plot's pixel width costs, however many entries
// they hold: entries that fall into one pixel column are merged, and their axis-parallel strokes
// and fills are drawn as whole pixels (no antialiasing needed).
class LineChartView : public ChartViewBase
{
    Q_OBJECT

public:
    using ChartViewBase::ChartViewBase;

    // Replaces the data (nullptr for none) and redraws; removes the highlight.
    void setData(std::shared_ptr<LineChartData> data);
    const std::shared_ptr<LineChartData> &data() const { return m_data; }

    std::optional<ChartHighlight> highlightForPoint(QPointF point) const override;

protected:
    bool hasEntries() const override;
    const ChartDataSet *dataSetAt(qsizetype index) const override;
    Range dataRange() const override;
    void drawData(QPainter &painter) const override;
    void drawHighlight(QPainter &painter, const ChartHighlight &highlight) const override;

private:
    // Per pixel column of a stepped line: the highest and lowest point of the line there, and
    // where it leaves.
    struct SteppedColumns
    {
        std::vector<float> top;
        std::vector<float> bottom;
        std::vector<float> leaving;
        qsizetype entries = 0; // on screen
    };
    void steppedColumns(const LineChartDataSet &set, SteppedColumns &made) const;
    // Fills m_hidden: per line, empty, or per pixel column the row from which its fill lies
    // under later fills.
    void hiddenFills() const;
    // `hiddenFrom`, when not empty: per pixel column, the row from which the fill is left out.
    void drawStepped(QPainter &painter, const LineChartDataSet &set, const SteppedColumns &columns,
                     const std::vector<int> &hiddenFrom) const;
    void drawLinear(QPainter &painter, const LineChartDataSet &set) const;
    void drawCubic(QPainter &painter, const LineChartDataSet &set) const;
    // The pixel y the fill reaches down to: the value 0, kept inside the plot.
    double fillBase() const;

    std::shared_ptr<LineChartData> m_data;
    // Kept between drawings: made afresh for thousands of lines, they cost more in the allocator
    // than in the drawing.
    mutable SteppedColumns m_columns;
    mutable std::vector<std::vector<int>> m_hidden;
};

} // namespace Linkpace
