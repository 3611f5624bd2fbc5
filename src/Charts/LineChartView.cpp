// SPDX-License-Identifier: GPL-3.0-or-later
#include "LineChartView.h"

#include "RasterBands.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <limits>

namespace Linkpace {

namespace {

// How far a Bézier control point reaches towards the neighbouring points.
constexpr double kCubicIntensity = 0.2;

QPen linePen(const LineChartDataSet &set)
{
    QPen pen(set.color(), set.lineWidth());
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace

void LineChartView::setData(std::shared_ptr<LineChartData> data)
{
    m_data = std::move(data);
    dataReplaced();
}

bool LineChartView::hasEntries() const
{
    if (!m_data)
        return false;
    return std::any_of(m_data->dataSets.cbegin(), m_data->dataSets.cend(),
                       [](const auto &set) { return set && !set->entries().isEmpty(); });
}

const ChartDataSet *LineChartView::dataSetAt(qsizetype index) const
{
    if (!m_data || index < 0 || size_t(index) >= m_data->dataSets.size())
        return nullptr;
    return m_data->dataSets[size_t(index)].get();
}

ChartViewBase::Range LineChartView::dataRange() const
{
    Range range {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                 std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    if (m_data) {
        for (const auto &set : m_data->dataSets) {
            if (!set || set->entries().isEmpty())
                continue;
            range.xMin = std::min(range.xMin, set->xMin());
            range.xMax = std::max(range.xMax, set->xMax());
            range.yMin = std::min(range.yMin, set->yMin());
            range.yMax = std::max(range.yMax, set->yMax());
        }
    }
    return range;
}

double LineChartView::fillBase() const
{
    const Range range = visibleRange();
    return pixelForValues(0, std::clamp(0.0, range.yMin, range.yMax)).y();
}

void LineChartView::drawData(QPainter &painter) const
{
    const auto &sets = m_data->dataSets;
    hiddenFills();
    for (size_t i = 0; i < sets.size(); ++i) {
        const auto &set = sets[i];
        if (!set || set->entries().isEmpty())
            continue;
        switch (set->mode()) {
        case LineChartDataSet::Mode::Stepped:
            steppedColumns(*set, m_columns);
            drawStepped(painter, *set, m_columns, m_hidden[i]);
            break;
        case LineChartDataSet::Mode::Linear:
            drawLinear(painter, *set);
            break;
        case LineChartDataSet::Mode::CubicBezier:
            drawCubic(painter, *set);
            break;
        }
    }
}

namespace {

bool isFilledStep(const std::shared_ptr<LineChartDataSet> &set)
{
    return set && !set->entries().isEmpty() && set->mode() == LineChartDataSet::Mode::Stepped
        && set->isDrawFilledEnabled() && set->effectiveFillColor().alpha() > 0;
}

} // namespace

void LineChartView::hiddenFills() const
{
    // A fill's pixel under k later fills of alpha a adds (1 - a)^k of its colour: below half a
    // colour step it cannot show. With thousands of selected networks most of the plot lies
    // under several fills, and blending them all was most of a redraw.
    const auto &sets = m_data->dataSets;
    m_hidden.resize(sets.size());
    for (std::vector<int> &each : m_hidden)
        each.clear();
    int filled = 0;
    int minAlpha = 255;
    for (const auto &set : sets) {
        if (isFilledStep(set)) {
            ++filled;
            minAlpha = std::min(minAlpha, set->effectiveFillColor().alpha());
        }
    }
    const int layers = minAlpha >= 255
        ? 1
        : int(std::ceil(std::log(0.5 / 255) / std::log(1 - double(minAlpha) / 255)));
    if (filled <= layers || layers > 8)
        return;
    // Per column, the tops of the highest `layers` fills drawn later, ascending; a fill reaches
    // from its top down to the base, so from the last of them down every pixel lies under all.
    constexpr int kNone = std::numeric_limits<int>::max();
    std::vector<int> highest;
    for (size_t i = sets.size(); i-- > 0;) {
        if (!isFilledStep(sets[i]))
            continue;
        steppedColumns(*sets[i], m_columns);
        const std::vector<float> &top = m_columns.top;
        highest.resize(top.size() * size_t(layers), kNone);
        m_hidden[i].resize(top.size());
        for (size_t c = 0; c < top.size(); ++c) {
            int *tops = highest.data() + c * size_t(layers);
            m_hidden[i][c] = tops[layers - 1];
            if (std::isnan(top[c]))
                continue;
            int y = int(std::lround(top[c]));
            for (int k = 0; k < layers; ++k)
                if (y < tops[k])
                    std::swap(y, tops[k]);
        }
    }
}

void LineChartView::steppedColumns(const LineChartDataSet &set, SteppedColumns &made) const
{
    const QRectF plot = plotRect();
    const Range range = visibleRange();
    const int left = int(std::floor(plot.left()));
    const int columns = int(std::ceil(plot.right())) - left + 1;
    const auto &entries = set.entries();
    const qsizetype count = entries.size();
    // Only the entries on screen, with the one before (its step reaches in).
    const qsizetype first = std::max<qsizetype>(set.firstIndexAtOrAfter(range.xMin) - 1, 0);
    const qsizetype last = std::min(set.firstIndexAtOrAfter(range.xMax) + 1, count);

    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    made.top.assign(size_t(columns), kNone);
    made.bottom.assign(size_t(columns), kNone);
    made.leaving.assign(size_t(columns), kNone);
    made.entries = std::max<qsizetype>(last - first, 0);
    std::vector<float> &top = made.top;
    std::vector<float> &bottom = made.bottom;
    std::vector<float> &leaving = made.leaving;
    const auto column = [&](double x) {
        // floor() without the library call, which costs more than the rest of a sample's merge.
        const double clamped = std::clamp(x, double(left), double(left + columns - 1));
        const int whole = int(clamped);
        return whole - int(clamped < whole) - left;
    };
    // Each entry's column is found once: it ends the step before it.
    int startColumn = first < last ? column(pixelForValues(entries[first].x, 0).x()) : 0;
    for (qsizetype i = first; i < last; ++i) {
        const int endColumn =
            i + 1 < count ? column(pixelForValues(entries[i + 1].x, 0).x()) : startColumn;
        const float y = float(pixelForValues(0, entries[i].y).y());
        for (int c = startColumn; c <= endColumn; ++c) {
            if (std::isnan(top[size_t(c)])) {
                top[size_t(c)] = bottom[size_t(c)] = y;
            } else {
                top[size_t(c)] = std::min(top[size_t(c)], y);
                bottom[size_t(c)] = std::max(bottom[size_t(c)], y);
            }
            leaving[size_t(c)] = y;
        }
        startColumn = endColumn;
    }
}

void LineChartView::drawStepped(QPainter &painter, const LineChartDataSet &set,
                                const SteppedColumns &made,
                                const std::vector<int> &hiddenFrom) const
{
    const QRectF plot = plotRect();
    const int left = int(std::floor(plot.left()));
    const int columns = int(made.top.size());
    const std::vector<float> &top = made.top;
    const std::vector<float> &bottom = made.bottom;
    const std::vector<float> &leaving = made.leaving;
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);

    // The fill: one rectangle per run of columns of the same height. The runs do not overlap,
    // so a translucent fill needs no layer of its own.
    const QColor fill = set.effectiveFillColor();
    if (set.isDrawFilledEnabled() && fill.alpha() > 0) {
        const int base = int(std::lround(fillBase()));
        QList<QRect> runs;
        for (int c = 0; c < columns; ++c) {
            if (std::isnan(top[size_t(c)]))
                continue;
            const int y = int(std::lround(top[size_t(c)]));
            int end = base - 1;
            if (!hiddenFrom.empty()) {
                if (hiddenFrom[size_t(c)] <= y)
                    continue;
                end = std::min(end, hiddenFrom[size_t(c)] - 1);
            }
            if (!runs.isEmpty() && runs.back().right() == left + c - 1 && runs.back().top() == y
                && runs.back().bottom() == end)
                runs.back().setRight(left + c);
            else
                runs.append(QRect(QPoint(left + c, y), QPoint(left + c, end)));
        }
        RasterBands::fillRects(painter, runs, fill);
    }

    // The line: horizontal runs at one height, a vertical stroke where a column holds several.
    const int width = int(std::lround(set.lineWidth()));
    if (width > 0) {
        const int half = width / 2;
        QList<QRect> strokes;
        int runStart = -1;
        float runY = kNone;
        const auto endRun = [&](int endColumn) {
            if (runStart >= 0) {
                const int y = int(std::lround(runY)) - half;
                strokes.append(QRect(left + runStart, y, endColumn - runStart + 1, width));
            }
            runStart = -1;
        };
        for (int c = 0; c < columns; ++c) {
            if (std::isnan(top[size_t(c)])) {
                endRun(c - 1);
                continue;
            }
            const float enteringY = runStart >= 0 ? runY : top[size_t(c)];
            if (top[size_t(c)] != bottom[size_t(c)]) {
                const int y0 = int(std::lround(top[size_t(c)]));
                const int y1 = int(std::lround(bottom[size_t(c)]));
                strokes.append(QRect(left + c - half, y0 - half, width, y1 - y0 + width));
            }
            if (runStart >= 0 && (enteringY != leaving[size_t(c)]))
                endRun(c);
            if (runStart < 0) {
                runStart = c;
                runY = leaving[size_t(c)];
            }
        }
        endRun(columns - 1);
        // A line of one sample (the first scan) is a short dash, not a lone pixel.
        if (made.entries == 1 && strokes.size() == 1)
            strokes.front().adjust(-width, 0, width, 0);
        RasterBands::fillRects(painter, strokes, set.color());
    }
    painter.restore();
}

void LineChartView::drawLinear(QPainter &painter, const LineChartDataSet &set) const
{
    QPolygonF points;
    points.reserve(set.entries().size() + 2);
    for (const ChartEntry &entry : set.entries())
        points.append(pixelForValues(entry.x, entry.y));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = set.effectiveFillColor();
    if (set.isDrawFilledEnabled() && fill.alpha() > 0 && points.size() > 1) {
        QPolygonF area = points;
        area.append(QPointF(points.back().x(), fillBase()));
        area.append(QPointF(points.front().x(), fillBase()));
        QPainterPath path;
        path.addPolygon(area);
        RasterBands::fillPath(painter, path, fill);
    }
    if (set.lineWidth() > 0 && points.size() > 1) {
        // Separate segments: a wide pen on one long polyline costs far more.
        QList<QLineF> segments;
        segments.reserve(points.size() - 1);
        for (qsizetype i = 1; i < points.size(); ++i)
            segments.append(QLineF(points[i - 1], points[i]));
        QPen pen = linePen(set);
        pen.setCapStyle(Qt::RoundCap); // joins the segments without gaps
        RasterBands::drawLines(painter, segments, pen);
    }
    painter.restore();
}

void LineChartView::drawCubic(QPainter &painter, const LineChartDataSet &set) const
{
    const auto &entries = set.entries();
    QList<QPointF> points;
    points.reserve(entries.size());
    for (const ChartEntry &entry : entries)
        points.append(pixelForValues(entry.x, entry.y));
    if (points.size() < 2)
        return;

    QPainterPath curve(points.front());
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF &previous = points[i - 1];
        const QPointF &current = points[i];
        const QPointF &beforePrevious = points[std::max<qsizetype>(i - 2, 0)];
        const QPointF &next = points[std::min(i + 1, points.size() - 1)];
        curve.cubicTo(previous + (current - beforePrevious) * kCubicIntensity,
                      current - (next - previous) * kCubicIntensity, current);
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = set.effectiveFillColor();
    if (set.isDrawFilledEnabled() && fill.alpha() > 0) {
        QPainterPath area = curve;
        area.lineTo(points.back().x(), fillBase());
        area.lineTo(points.front().x(), fillBase());
        area.closeSubpath();
        RasterBands::fillPath(painter, area, fill);
    }
    if (set.lineWidth() > 0) {
        QList<QLineF> segments;
        for (const QPolygonF &polyline : curve.toSubpathPolygons())
            for (qsizetype i = 1; i < polyline.size(); ++i)
                segments.append(QLineF(polyline[i - 1], polyline[i]));
        QPen pen = linePen(set);
        pen.setCapStyle(Qt::RoundCap);
        RasterBands::drawLines(painter, segments, pen);
    }
    painter.restore();
}

std::optional<ChartHighlight> LineChartView::highlightForPoint(QPointF point) const
{
    if (!hasEntries())
        return std::nullopt;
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
        const ChartEntry &entry = set->entries()[nearest];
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
