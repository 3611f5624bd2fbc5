// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChartViewBase.h"
#include "LineChartData.h"

namespace Linkpace {

// A chart of lines, drawn by a LinePlotter.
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
    DataDrawing dataDrawing() const override;
    void drawHighlight(QPainter &painter, const ChartHighlight &highlight) const override;

private:
    std::shared_ptr<LineChartData> m_data;
};

} // namespace Linkpace
