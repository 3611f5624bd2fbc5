// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChartViewBase.h"
#include "LineChartData.h"
#include "SettledPixels.h"

#include <QHash>

#include <memory>

namespace Linkpace {

// Draws a line chart's data, as the chart showed it when the plotter was made (its data, plot
// and ranges), so that it can draw on another thread while the chart goes on. Stepped lines cost
// what the plot's pixel width costs, however many entries they hold: entries that fall into one
// pixel column are merged (a long line's merged columns are kept in its data set and grow with
// its entries), and their axis-parallel strokes and fills are drawn as whole pixels (no
// antialiasing needed). Lines are drawn front to back, so what lies under enough later fills to
// be opaque is left out.
class LinePlotter
{
public:
    using Range = ChartViewBase::Range;

    LinePlotter(std::shared_ptr<const LineChartData> data, const QRectF &plot, const Range &range);

    // Onto a transparent layer clipped to the plot, each line under those drawn before.
    void draw(QPainter &painter) const;

private:
    QRectF plotRect() const { return m_plot; }
    Range visibleRange() const { return m_range; }
    QPointF pixelForValues(double x, double y) const
    {
        return {m_plot.left() + (x - m_range.xMin) / (m_range.xMax - m_range.xMin) * m_plot.width(),
                m_plot.bottom()
                    - (y - m_range.yMin) / (m_range.yMax - m_range.yMin) * m_plot.height()};
    }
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

    std::shared_ptr<const LineChartData> m_data;
    QRectF m_plot;
    Range m_range;
    // What one drawing works with, line by line: one line's buffers, not one per line (made
    // afresh for thousands of lines, they cost more in the allocator than in the drawing).
    mutable SteppedColumns m_columns;
    mutable std::vector<int> m_cover;
    mutable std::vector<int> m_hiddenFrom; // per column, the last of m_cover's rows
    // The deepest of m_hiddenFrom in each chunk of kChunk columns.
    static constexpr int kChunk = 16;
    mutable std::vector<int> m_chunkHiddenFrom;
    // The layer's pixels the faint lines still to come cannot change.
    mutable SettledPixels m_settled;
    mutable std::vector<float> m_curveTop;
    mutable std::vector<float> m_curveBottom;
    // Filled straight lines drawn so far, by their x values: their y values.
    mutable QHash<QList<double>, QList<QList<double>>> m_shapes;
    mutable int m_layers = 0;
    mutable int m_curveFrom = 0;
    mutable int m_curveTo = -1;
};

} // namespace Linkpace
