// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineChartView.h"

#include "LinePlotter.h"
#include "RasterBands.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace Linkpace {

// The new data is stored before dataReplaced() runs, so anything that reacts to the replacement
// already reads the new sets.
void LineChartView::setData(std::shared_ptr<LineChartData> data)
{
    m_data = std::move(data);
    dataReplaced();
}

bool LineChartView::hasEntries() const
{
    if (!m_data)
        return false;
    // Null entries in dataSets are allowed and skipped, so a list holding only null or empty sets
    // counts as having no entries.
    return std::any_of(m_data->dataSets.cbegin(), m_data->dataSets.cend(),
                       [](const auto &set) { return set && !set->isEmpty(); });
}

const ChartDataSet *LineChartView::dataSetAt(qsizetype index) const
{
    // The negative check comes before the cast to size_t, so a negative index cannot wrap into a
    // huge valid-looking one; with three sets, index 3 or -1 both give nullptr.
    if (!m_data || index < 0 || size_t(index) >= m_data->dataSets.size())
        return nullptr;
    return m_data->dataSets[size_t(index)].get();
}

ChartViewBase::Range LineChartView::dataRange() const
{
    // Starting from inverted infinities lets the first non-empty set's bounds replace them
    // outright; when no set has entries, the range stays inverted (xMin +inf, xMax -inf).
    Range range {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                 std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    if (m_data) {
        for (const auto &set : m_data->dataSets) {
            if (!set || set->isEmpty())
                continue;
            range.xMin = std::min(range.xMin, set->xMin());
            range.xMax = std::max(range.xMax, set->xMax());
            range.yMin = std::min(range.yMin, set->yMin());
            range.yMax = std::max(range.yMax, set->yMax());
        }
    }
    return range;
}

void LineChartView::drawData(QPainter &painter) const
{
    // A plotter made on the spot draws the current data at once, on the caller's painter.
    LinePlotter(m_data, plotRect(), visibleRange()).draw(painter);
}

ChartViewBase::DataDrawing LineChartView::dataDrawing() const
{
    // What the chart shows now: setData() replaces the data, and the plot and the ranges are
    // copied, so the drawing reads nothing the chart changes later.
    auto plotter = std::make_shared<LinePlotter>(m_data, plotRect(), visibleRange());
    return [plotter](QPainter &painter) { plotter->draw(painter); };
}

std::optional<ChartHighlight> LineChartView::highlightForPoint(QPointF point) const
{
    if (!hasEntries())
        return std::nullopt;
    // Each set is asked only for its entry nearest in x; y only breaks ties below.
    const double x = xValueForPixel(point.x());
    std::optional<ChartHighlight> best;
    double bestDx = 0;
    double bestDy = 0;
    for (size_t index = 0; index < m_data->dataSets.size(); ++index) {
        const auto &set = m_data->dataSets[index];
        if (!set || !set->isHighlightEnabled())
            continue;
        const qsizetype nearest = set->entryIndexNearestX(x);
        if (nearest < 0)
            continue;
        const ChartEntry entry = set->entryAt(nearest);
        const QPointF pixel = pixelForValues(entry.x, entry.y);
        const double dx = std::abs(pixel.x() - point.x());
        const double dy = std::abs(pixel.y() - point.y());
        // Nearest by x; among entries at the same x (within half a pixel), nearest by y.
        if (!best || dx < bestDx - 0.5 || (std::abs(dx - bestDx) <= 0.5 && dy < bestDy)) {
            best = ChartHighlight {entry.x, entry.y, qsizetype(index), pixel};
            bestDx = dx;
            bestDy = dy;
        }
    }
    return best;
}

void LineChartView::drawHighlight(QPainter &painter, const ChartHighlight &highlight) const
{
    // The cast relies on every set in this chart's data being a LineChartDataSet; an index no
    // longer valid after setData() draws nothing.
    const auto *set = static_cast<const LineChartDataSet *>(dataSetAt(highlight.dataSetIndex));
    if (!set)
        return;
    const QRectF plot = plotRect();
    QList<QLineF> lines;
    if (set->isVerticalHighlightIndicatorEnabled())
        lines.append(QLineF(highlight.pixel.x(), plot.top(), highlight.pixel.x(), plot.bottom()));
    if (set->isHorizontalHighlightIndicatorEnabled())
        lines.append(QLineF(plot.left(), highlight.pixel.y(), plot.right(), highlight.pixel.y()));
    RasterBands::drawLines(painter, lines, QPen(set->highlightColor(), set->highlightLineWidth()));
}

} // namespace Linkpace
