// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChartDataSet.h"
#include "SteppedColumns.h"

#include <algorithm>
#include <memory>

namespace Linkpace {

// A line through its entries, optionally with the area under it filled.
class LineChartDataSet : public ChartDataSet
{
public:
    // Straight segments; a step at each entry (the value holds until the next entry); or a
    // smooth cubic Bézier curve through the entries.
    enum class Mode { Linear, Stepped, CubicBezier };

    using ChartDataSet::ChartDataSet;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode)
    {
        m_mode = mode;
        if (mode == Mode::Stepped && !m_stepped)
            m_stepped = std::make_shared<SteppedCaches>();
    }
    // 0 draws no line.
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width) { m_lineWidth = width; }
    QColor color() const { return m_color; }
    void setColor(const QColor &color) { m_color = color; }

    bool isDrawFilledEnabled() const { return m_drawFilled; }
    void setDrawFilledEnabled(bool filled) { m_drawFilled = filled; }
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &color) { m_fillColor = color; }
    // Multiplies the fill colour's own alpha.
    double fillAlpha() const { return m_fillAlpha; }
    void setFillAlpha(double alpha) { m_fillAlpha = alpha; }
    // The fill as painted: the fill colour at fillAlpha of its own alpha.
    QColor effectiveFillColor() const
    {
        QColor color = m_fillColor;
        color.setAlphaF(float(color.alphaF() * std::clamp(m_fillAlpha, 0.0, 1.0)));
        return color;
    }

    bool isVerticalHighlightIndicatorEnabled() const { return m_verticalHighlight; }
    void setDrawVerticalHighlightIndicatorEnabled(bool draw) { m_verticalHighlight = draw; }
    bool isHorizontalHighlightIndicatorEnabled() const { return m_horizontalHighlight; }
    void setDrawHorizontalHighlightIndicatorEnabled(bool draw) { m_horizontalHighlight = draw; }

    // A stepped line's merged columns, kept by the chart that draws it: in blocks of a few dozen
    // pixels (what shows of the line is decided block by block), and for a line of far more
    // entries than pixels in buckets of under one pixel. Only a drawing reads and updates them.
    //
    // A copy of a set shares them: a chart that draws on a worker is handed a copy of each line
    // as it is at one moment, while the line itself grows on, and the next copy's drawing goes
    // on merging where the last one stopped. The chart draws one at a time.
    SteppedBucketCache &blockCache() const { return m_stepped->blocks; }
    SteppedBucketCache &bucketCache() const { return m_stepped->buckets; }

private:
    Mode m_mode = Mode::Linear;
    double m_lineWidth = 1;
    QColor m_color = QColor(140, 234, 255);
    bool m_drawFilled = false;
    QColor m_fillColor = QColor(140, 234, 255);
    double m_fillAlpha = 0.33;
    bool m_verticalHighlight = true;
    bool m_horizontalHighlight = true;
    struct SteppedCaches
    {
        SteppedBucketCache blocks {16};
        SteppedBucketCache buckets {0.5};
    };
    // Made with the stepped mode: other lines need none.
    std::shared_ptr<SteppedCaches> m_stepped;
};

} // namespace Linkpace
