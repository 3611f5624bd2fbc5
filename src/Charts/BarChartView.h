// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BarChartData.h"
#include "ChartViewBase.h"

namespace Linkpace {

// A chart of bars, one per entry of its one data set.
class BarChartView : public ChartViewBase
{
    Q_OBJECT

public:
    using ChartViewBase::ChartViewBase;

    // Replaces the data (nullptr for none) and redraws; removes the highlight.
    void setData(std::shared_ptr<BarChartData> data);
    const std::shared_ptr<BarChartData> &data() const { return m_data; }
    // Widens the x range by half a bar on each side, so the outer bars show whole.
    void setFitBars(bool fit);

    // The bar nearest by x to the point, with the pixel position of its top.
    std::optional<ChartHighlight> highlightForPoint(QPointF point) const override;

protected:
    bool hasEntries() const override;
    const ChartDataSet *dataSetAt(qsizetype index) const override;
    Range dataRange() const override;
    void drawData(QPainter &painter) const override;
    void drawHighlight(QPainter &painter, const ChartHighlight &highlight) const override;

private:
    QRectF barRect(const ChartEntry &entry) const;

    std::shared_ptr<BarChartData> m_data;
    bool m_fitBars = false;
};

} // namespace Linkpace
