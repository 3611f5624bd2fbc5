// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChartViewBase.h"
#include "LineChartData.h"

#include <QHash>

namespace Linkpace {

// A chart of lines. Stepped lines cost what the plot's pixel width costs, however many entries
// they hold: entries that fall into one pixel column are merged (a long line's merged columns are
// kept and grow with its entries), and their axis-parallel strokes and fills are drawn as whole
// pixels (no antialiasing needed). Lines are drawn front to back, so what lies under enough later
// fills to be opaque is left out.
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
    // How pixel columns and rows follow from the values.
    ColumnMapping columnMapping() const;
    // Draws the columns of a stepped line that can show (all of them when `hiddenStride` is 0)
    // and adds its fill to `m_cover`.
    void drawSteppedLine(QPainter &painter, const LineChartDataSet &set,
                         const ColumnMapping &mapping, int layers, int hiddenStride) const;
    // After m_hiddenFrom changed in the columns first...last.
    void updateChunks(int first, int last) const;
    // The columns first...last of a stepped line into m_columns (kNone there before).
    void steppedColumns(const LineChartDataSet &set, const ColumnMapping &mapping, int first,
                        int last) const;
    // `hiddenFrom`, per pixel column: the row from which the fill is left out (under later fills).
    void drawStepped(QPainter &painter, const LineChartDataSet &set, int first, int last,
                     const int *hiddenFrom, int hiddenStride) const;
    // False when it left the whole line out, as hidden under later fills.
    bool drawLinear(QPainter &painter, const LineChartDataSet &set, const int *hiddenFrom,
                    int hiddenStride) const;
    void drawCubic(QPainter &painter, const LineChartDataSet &set) const;
    // The pixel y the fill reaches down to: the value 0, kept inside the plot.
    double fillBase() const;

    std::shared_ptr<LineChartData> m_data;
    // Kept between drawings: made afresh for thousands of lines, they cost more in the allocator
    // than in the drawing.
    mutable SteppedColumns m_columns;
    mutable std::vector<int> m_cover;
    mutable std::vector<int> m_hiddenFrom; // per column, the last of m_cover's rows
    // The deepest of m_hiddenFrom in each chunk of kChunk columns.
    static constexpr int kChunk = 16;
    mutable std::vector<int> m_chunkHiddenFrom;
    mutable std::vector<float> m_curveTop;
    mutable std::vector<float> m_curveBottom;
    // Filled straight lines drawn so far, by their x values: their y values.
    mutable QHash<QList<double>, QList<QList<double>>> m_shapes;
    mutable int m_layers = 0;
    mutable int m_curveFrom = 0;
    mutable int m_curveTo = -1;
};

} // namespace Linkpace
