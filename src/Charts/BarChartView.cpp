// SPDX-License-Identifier: GPL-3.0-or-later
#include "BarChartView.h"

#include "RasterBands.h"

#include <QPainter>

namespace Linkpace {

// The view shares ownership of the data with the caller.
void BarChartView::setData(std::shared_ptr<BarChartData> data)
{
    m_data = std::move(data);
    dataReplaced();
}

void BarChartView::setFitBars(bool fit)
{
    // Fitting takes effect through dataRange, which adds half a bar width on each side.
    m_fitBars = fit;
    notifyDataSetChanged();
}

bool BarChartView::hasEntries() const
{
    // A missing data object, a missing data set and an empty entry list all count as having no
    // entries.
    return m_data && m_data->dataSet && !m_data->dataSet->entries().isEmpty();
}

const ChartDataSet *BarChartView::dataSetAt(qsizetype index) const
{
    // There is only one data set, at index 0.
    return index == 0 && m_data ? m_data->dataSet.get() : nullptr;
}

ChartViewBase::Range BarChartView::dataRange() const
{
    if (!hasEntries())
        return {};
    const BarChartDataSet &set = *m_data->dataSet;
    // For example, entries with x from 0 to 9 and a bar width of 0.85, with fitting on, give an x
    // range of -0.425 to 9.425, so the outer bars are not cut off.
    const double room = m_fitBars ? m_data->barWidth / 2 : 0;
    // Bars stand on 0.
    return {set.xMin() - room, set.xMax() + room, std::min(set.yMin(), 0.0),
            std::max(set.yMax(), 0.0)};
}

QRectF BarChartView::barRect(const ChartEntry &entry) const
{
    const double half = m_data->barWidth / 2;
    // The corners are the top at (x − half, y) and the foot at (x + half, 0). Normalising keeps
    // the rectangle valid for negative y, whose bar hangs below 0.
    return QRectF(pixelForValues(entry.x - half, entry.y), pixelForValues(entry.x + half, 0))
        .normalized();
}

void BarChartView::drawData(QPainter &painter) const
{
    // The data set is dereferenced without a check, so this must be called only while hasEntries
    // holds.
    const BarChartDataSet &set = *m_data->dataSet;
    QList<QRect> bars;
    bars.reserve(set.entries().size());
    for (const ChartEntry &entry : set.entries())
        bars.append(barRect(entry).toRect());
    RasterBands::fillRects(painter, bars, set.color());
}

std::optional<ChartHighlight> BarChartView::highlightForPoint(QPointF point) const
{
    if (!hasEntries() || !m_data->dataSet->isHighlightEnabled())
        return std::nullopt;
    const BarChartDataSet &set = *m_data->dataSet;
    // Only the x of the point is used, so a point anywhere in a bar's column picks the entry
    // nearest in x.
    const ChartEntry &entry = set.entries()[set.entryIndexNearestX(xValueForPixel(point.x()))];
    // The highlight carries the entry's own x and y, which lets drawHighlight rebuild exactly the
    // same bar.
    return ChartHighlight {entry.x, entry.y, 0, pixelForValues(entry.x, entry.y)};
}

void BarChartView::drawHighlight(QPainter &painter, const ChartHighlight &highlight) const
{
    const BarChartDataSet &set = *m_data->dataSet;
    QColor color = set.highlightColor();
    // The clamped highlight alpha replaces the highlight colour's own alpha.
    color.setAlphaF(float(std::clamp(set.highlightAlpha(), 0.0, 1.0)));
    RasterBands::fillRects(painter, {barRect({highlight.x, highlight.y}).toRect()}, color);
}

} // namespace Linkpace
