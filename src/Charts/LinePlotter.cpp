// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinePlotter.h"

#include "RasterBands.h"

#include <QImage>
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

LinePlotter::LinePlotter(std::shared_ptr<const LineChartData> data, const QRectF &plot,
                         const Range &range)
    : m_data(std::move(data)), m_plot(plot), m_range(range)
{ }

double LinePlotter::fillBase() const
{
    const Range range = visibleRange();
    return pixelForValues(0, std::clamp(0.0, range.yMin, range.yMax)).y();
}

namespace {

bool isFilled(const std::shared_ptr<LineChartDataSet> &set)
{
    return set && !set->isEmpty() && set->isDrawFilledEnabled()
        && set->effectiveFillColor().alpha() > 0;
}

constexpr int kNoRow = std::numeric_limits<int>::max();

// Per column, the tops of the highest `layers` fills drawn so far (ascending rows): a fill reaches
// from its top down to the base, so from the last of them down every pixel lies under all.
int coverColumn(int *tops, int layers, int row)
{
    for (int k = 0; k < layers; ++k)
        if (row < tops[k])
            std::swap(row, tops[k]);
    return tops[layers - 1];
}

} // namespace

ColumnMapping LinePlotter::columnMapping() const
{
    const QRectF plot = plotRect();
    const Range range = visibleRange();
    ColumnMapping mapping;
    mapping.left = int(std::floor(plot.left()));
    mapping.columns = int(std::ceil(plot.right())) - mapping.left + 1;
    mapping.plotLeft = plot.left();
    mapping.xMin = range.xMin;
    mapping.xScale = plot.width() / (range.xMax - range.xMin);
    mapping.plotBottom = plot.bottom();
    mapping.yMin = range.yMin;
    mapping.yScale = plot.height() / (range.yMax - range.yMin);
    // Rows off the plot are clipped: a few beyond are as good as any.
    mapping.lowestRow = int(std::floor(plot.top())) - 8;
    mapping.highestRow = int(std::ceil(plot.bottom())) + 8;
    return mapping;
}

void LinePlotter::draw(QPainter &painter) const
{
    // Front to back, each line under those drawn before: a pixel under `layers` fills of alpha a
    // keeps (1 - a)^k of what lies below, under half a colour step, so from the row where that
    // many later fills reach down, a column of a line is left out. With thousands of selected
    // networks most of the plot lies under several fills.
    const auto &sets = m_data->dataSets;
    int filled = 0;
    int minAlpha = 255;
    for (const auto &set : sets) {
        if (isFilled(set)) {
            ++filled;
            minAlpha = std::min(minAlpha, set->effectiveFillColor().alpha());
        }
    }
    const int layers = minAlpha >= 255
        ? 1
        : int(std::ceil(std::log(0.5 / 255) / std::log(1 - double(minAlpha) / 255)));
    const bool culling = filled > layers && layers <= 8;
    m_layers = layers;
    m_shapes.clear();
    const ColumnMapping mapping = columnMapping();
    const int columns = mapping.columns;
    if (culling) {
        m_cover.assign(size_t(columns) * size_t(layers), kNoRow);
        m_hiddenFrom.assign(size_t(columns), kNoRow);
        m_chunkHiddenFrom.assign(size_t(columns / kChunk + 1), kNoRow);
    }
    const int stride = culling ? 1 : 0;
    const int *hiddenFrom = culling ? m_hiddenFrom.data() : &kNoRow;
    m_columns.top.assign(size_t(columns), SteppedColumns::kNone);
    m_columns.bottom.assign(size_t(columns), SteppedColumns::kNone);
    m_columns.leaving.assign(size_t(columns), SteppedColumns::kNone);
    const auto *image = dynamic_cast<const QImage *>(painter.device());
    m_settled.reset(image ? image->size() : QSize());
    m_curveTop.assign(size_t(columns), std::numeric_limits<float>::quiet_NaN());
    m_curveBottom.assign(size_t(columns), std::numeric_limits<float>::quiet_NaN());

    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    for (size_t i = sets.size(); i-- > 0;) {
        const auto &set = sets[i];
        if (!set || set->isEmpty())
            continue;
        switch (set->mode()) {
        case LineChartDataSet::Mode::Stepped:
            drawSteppedLine(painter, *set, mapping, culling && isFilled(set) ? layers : 0, stride);
            break;
        case LineChartDataSet::Mode::Linear:
            drawLinear(painter, *set, hiddenFrom, stride);
            for (int c = m_curveFrom; c <= m_curveTo; ++c) {
                float &bottom = m_curveBottom[size_t(c)];
                if (culling && !std::isnan(bottom))
                    m_hiddenFrom[size_t(c)] =
                        coverColumn(m_cover.data() + size_t(c) * size_t(layers), layers,
                                    int(std::ceil(bottom)) + 1);
                bottom = m_curveTop[size_t(c)] = std::numeric_limits<float>::quiet_NaN();
            }
            if (culling)
                updateChunks(m_curveFrom, m_curveTo);
            break;
        case LineChartDataSet::Mode::CubicBezier:
            drawCubic(painter, *set);
            break;
        }
    }
    painter.restore();
}

void LinePlotter::drawSteppedLine(QPainter &painter, const LineChartDataSet &set,
                                  const ColumnMapping &mapping, int layers, int hiddenStride) const
{
    const int columns = mapping.columns;
    const int *hiddenFrom = hiddenStride ? m_hiddenFrom.data() : &kNoRow;
    // The columns that can show: whole blocks whose highest point, with the stroke's reach,
    // lies above where later fills hide everything. Most of thousands of lines show nowhere.
    QVarLengthArray<std::pair<int, int>, 32> ranges;
    if (hiddenStride == 0) {
        ranges.append({0, columns - 1});
    } else {
        SteppedBucketCache &blocks = set.blockCache();
        blocks.update(set, set.revision(), mapping);
        const double width = blocks.bucketWidth();
        // Whole-pixel strokes reach half their width beyond a column and above its top.
        const int reachOut = int(std::lround(set.lineWidth())) / 2;
        const auto &buckets = blocks.buckets();
        for (size_t k = 0; k < buckets.size(); ++k) {
            const SteppedBucketCache::Bucket &block = buckets[k];
            if (block.top == SteppedBucketCache::kEmpty)
                continue;
            const double b = double(blocks.firstBucket() + qint64(k));
            const int first =
                std::max(int(std::floor(mapping.pixelX(b * width))) - mapping.left, 0);
            const int last = std::min(
                int(std::floor(mapping.pixelX((b + 1) * width))) - mapping.left, columns - 1);
            if (first > last)
                continue;
            // The deepest row hidden from in the block's chunks of columns (some beyond the
            // block: that only lets more show).
            const int fromChunk = std::max(first - reachOut, 0) / kChunk;
            const int toChunk = std::min(last + reachOut, columns - 1) / kChunk;
            if (*std::max_element(m_chunkHiddenFrom.cbegin() + fromChunk,
                                  m_chunkHiddenFrom.cbegin() + toChunk + 1)
                <= block.top - reachOut)
                continue;
            if (!ranges.isEmpty() && ranges.back().second >= first - 1)
                ranges.back().second = std::max(ranges.back().second, last);
            else
                ranges.append({first, last});
        }
    }
    // An opaque stroke that reaches down to where later lines hide everything hides what lies
    // under it too: thousands of lines at one signal share their top row.
    const int width = int(std::lround(set.lineWidth()));
    const bool opaqueStroke = width > 0 && set.color().alpha() == 255;
    for (const auto &[first, last] : ranges) {
        steppedColumns(set, mapping, first, last);
        drawStepped(painter, set, first, last, hiddenFrom, hiddenStride);
        for (int c = first; c <= last; ++c) {
            int &top = m_columns.top[size_t(c)];
            if (top == SteppedColumns::kNone)
                continue;
            if (layers > 0) {
                int &hidden = m_hiddenFrom[size_t(c)];
                hidden = std::min(
                    hidden, coverColumn(m_cover.data() + size_t(c) * size_t(layers), layers, top));
                if (opaqueStroke && top - width / 2 + width >= hidden)
                    hidden = std::min(hidden, top - width / 2);
            }
            top = m_columns.bottom[size_t(c)] = m_columns.leaving[size_t(c)] =
                SteppedColumns::kNone;
        }
        if (layers > 0)
            updateChunks(first, last);
    }
}

void LinePlotter::updateChunks(int first, int last) const
{
    const int columns = int(m_hiddenFrom.size());
    for (int chunk = std::max(first, 0) / kChunk; chunk <= last / kChunk; ++chunk) {
        const auto from = m_hiddenFrom.cbegin() + chunk * kChunk;
        m_chunkHiddenFrom[size_t(chunk)] = *std::max_element(
            from, m_hiddenFrom.cbegin() + std::min((chunk + 1) * kChunk, columns));
    }
}

void LinePlotter::steppedColumns(const LineChartDataSet &set, const ColumnMapping &mapping,
                                 int first, int last) const
{
    if (isWorthFineBuckets(set.entryCount(), set.xMax() - set.xMin(), mapping)) {
        SteppedBucketCache &buckets = set.bucketCache();
        buckets.update(set, set.revision(), mapping);
        buckets.columns(mapping, first, last, m_columns);
        m_columns.entries = set.entryCount();
        return;
    }
    mergeSteppedColumns(set, mapping, first, last, m_columns);
}

void LinePlotter::drawStepped(QPainter &painter, const LineChartDataSet &set, int first, int last,
                              const int *hiddenFrom, int hiddenStride) const
{
    const SteppedColumns &made = m_columns;
    const QRectF plot = plotRect();
    const int left = int(std::floor(plot.left()));
    const std::vector<int> &top = made.top;
    const std::vector<int> &bottom = made.bottom;
    const std::vector<int> &leaving = made.leaving;
    constexpr int kNone = SteppedColumns::kNone;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);

    // The line (over its own fill, so drawn first): horizontal runs at one height, a vertical
    // stroke where a column holds several.
    const int width = int(std::lround(set.lineWidth()));
    if (width > 0) {
        const int half = width / 2;
        QList<QRect> strokes;
        int runStart = -1;
        int runY = kNone;
        const auto endRun = [&](int endColumn) {
            if (runStart >= 0)
                strokes.append(
                    QRect(left + runStart, runY - half, endColumn - runStart + 1, width));
            runStart = -1;
        };
        for (int c = first; c <= last; ++c) {
            if (top[size_t(c)] == kNone) {
                endRun(c - 1);
                continue;
            }
            const int enteringY = runStart >= 0 ? runY : top[size_t(c)];
            if (top[size_t(c)] != bottom[size_t(c)])
                strokes.append(QRect(left + c - half, top[size_t(c)] - half, width,
                                     bottom[size_t(c)] - top[size_t(c)] + width));
            if (runStart >= 0 && enteringY != leaving[size_t(c)])
                endRun(c);
            if (runStart < 0) {
                runStart = c;
                runY = leaving[size_t(c)];
            }
        }
        endRun(last);
        // A line of one sample (the first scan) is a short dash, not a lone pixel.
        if (made.entries == 1 && strokes.size() == 1)
            strokes.front().adjust(-width, 0, width, 0);
        RasterBands::fillRects(painter, strokes, set.color(), &m_settled);
    }

    // The fill: one rectangle per run of columns of the same height. The runs do not overlap,
    // so a translucent fill needs no layer of its own.
    const QColor fill = set.effectiveFillColor();
    if (set.isDrawFilledEnabled() && fill.alpha() > 0) {
        const int base = int(std::lround(fillBase()));
        QList<QRect> runs;
        for (int c = first; c <= last; ++c) {
            const int y = top[size_t(c)];
            if (y == kNone)
                continue;
            const int hidden = hiddenFrom[size_t(c) * size_t(hiddenStride)];
            if (hidden <= y)
                continue;
            const int end = std::min(base - 1, hidden - 1);
            if (!runs.isEmpty() && runs.back().right() == left + c - 1 && runs.back().top() == y
                && runs.back().bottom() == end)
                runs.back().setRight(left + c);
            else
                runs.append(QRect(QPoint(left + c, y), QPoint(left + c, end)));
        }
        RasterBands::fillRects(painter, runs, fill, &m_settled);
    }
    painter.restore();
}

bool LinePlotter::drawLinear(QPainter &painter, const LineChartDataSet &set, const int *hiddenFrom,
                             int hiddenStride) const
{
    QPolygonF points;
    points.reserve(set.entryCount() + 2);
    QList<double> xs;
    QList<double> ys;
    for (qsizetype i = 0; i < set.entryCount(); ++i) {
        const ChartEntry entry = set.entryAt(i);
        points.append(pixelForValues(entry.x, entry.y));
        xs.append(entry.x);
        ys.append(entry.y);
    }
    // A filled line at or under `layers` later filled lines through the same x values lies
    // inside each of their areas, its stroke under their strokes: it cannot show. (Columns alone
    // cannot tell, where two lines rise from the same foot.) Only lines that show are kept to
    // compare with: what lies under a hidden one lies under those that hide it.
    const QColor fill = set.effectiveFillColor();
    const bool filled = set.isDrawFilledEnabled() && fill.alpha() > 0 && points.size() > 1;
    if (hiddenStride > 0 && filled) {
        QList<QList<double>> &above = m_shapes[xs];
        int covering = 0;
        for (const QList<double> &other : std::as_const(above)) {
            bool over = true;
            for (qsizetype i = 0; i < ys.size() && over; ++i)
                over = other[i] >= ys[i];
            if (over && ++covering >= m_layers) {
                m_curveFrom = columnMapping().columns;
                m_curveTo = -1;
                return false;
            }
        }
        above.append(ys);
    }

    // Per column, the highest and the lowest point of the line there (the fill reaches down from
    // the lowest), over the columns it spans (m_curveFrom...m_curveTo; NaN elsewhere).
    const ColumnMapping mapping = columnMapping();
    const int columns = mapping.columns;
    m_curveFrom = columns;
    m_curveTo = -1;
    if (points.isEmpty())
        return false;
    double minX = points.front().x();
    double maxX = minX;
    for (const QPointF &point : std::as_const(points)) {
        minX = std::min(minX, point.x());
        maxX = std::max(maxX, point.x());
    }
    m_curveFrom = std::max(int(std::floor(minX)) - mapping.left, 0);
    m_curveTo = std::min(int(std::floor(maxX)) - mapping.left, columns - 1);
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF a = points[i - 1];
        const QPointF b = points[i];
        const double ax = std::min(a.x(), b.x());
        const double bx = std::max(a.x(), b.x());
        const int from = std::max(int(std::floor(ax)) - mapping.left, 0);
        const int to = std::min(int(std::floor(bx)) - mapping.left, columns - 1);
        const double dx = b.x() - a.x();
        for (int c = from; c <= to; ++c) {
            double y0 = a.y();
            double y1 = b.y();
            if (dx != 0) {
                const double x0 = std::clamp(double(mapping.left + c), ax, bx);
                const double x1 = std::clamp(double(mapping.left + c + 1), ax, bx);
                y0 = a.y() + (x0 - a.x()) / dx * (b.y() - a.y());
                y1 = a.y() + (x1 - a.x()) / dx * (b.y() - a.y());
            }
            float &top = m_curveTop[size_t(c)];
            const float high = float(std::min(y0, y1));
            top = std::isnan(top) ? high : std::min(top, high);
            if (filled) {
                const float low = float(std::max(y0, y1));
                float &bottom = m_curveBottom[size_t(c)];
                bottom = std::isnan(bottom) ? low : std::max(bottom, low);
            }
        }
    }
    if (filled) {
        // Only columns the fill spans whole count as covered, from the line's lowest point there
        // (and a row more, as the edge is antialiased).
        const double first = points.front().x();
        const double last = points.back().x();
        for (int c = m_curveFrom; c <= m_curveTo; ++c)
            if (double(mapping.left + c) < first || double(mapping.left + c + 1) > last)
                m_curveBottom[size_t(c)] = std::numeric_limits<float>::quiet_NaN();
    }

    // Left out when every column it reaches, with its stroke's reach on either side, lies under
    // enough later fills.
    if (hiddenStride > 0) {
        const int reachOut = int(std::ceil(set.lineWidth() / 2)) + 1;
        bool hidden = true;
        for (int c = m_curveFrom; c <= m_curveTo && hidden; ++c) {
            if (std::isnan(m_curveTop[size_t(c)]))
                continue;
            for (int n = std::max(c - reachOut, 0); n <= std::min(c + reachOut, columns - 1); ++n)
                if (hiddenFrom[size_t(n) * size_t(hiddenStride)]
                    > int(std::floor(m_curveTop[size_t(c)])) - reachOut) {
                    hidden = false;
                    break;
                }
        }
        if (hidden)
            return false;
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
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
    if (filled && set.lineWidth() >= 2) {
        // A stroke of two pixels or more covers the fill's edge: the fill goes in whole pixels,
        // per column from under the line down to the base or to where later fills hide it.
        const int base = int(std::lround(fillBase()));
        QList<QRect> runs;
        for (qsizetype i = 1; i < points.size(); ++i) {
            const QPointF a = points[i - 1];
            const QPointF b = points[i];
            if (b.x() <= a.x())
                continue;
            const int from = std::max(int(std::ceil(a.x() - 0.5)) - mapping.left, m_curveFrom);
            const int to = std::min(int(std::ceil(b.x() - 0.5)) - mapping.left - 1, m_curveTo);
            for (int c = from; c <= to; ++c) {
                const double x = mapping.left + c + 0.5;
                const double y = a.y() + (x - a.x()) / (b.x() - a.x()) * (b.y() - a.y());
                const int top = int(std::ceil(y - 0.5));
                const int end = std::min(base, hiddenFrom[size_t(c) * size_t(hiddenStride)]) - 1;
                if (end < top)
                    continue;
                if (!runs.isEmpty() && runs.back().right() == mapping.left + c - 1
                    && runs.back().top() == top && runs.back().bottom() == end)
                    runs.back().setRight(mapping.left + c);
                else
                    runs.append(
                        QRect(QPoint(mapping.left + c, top), QPoint(mapping.left + c, end)));
            }
        }
        RasterBands::fillRects(painter, runs, fill);
    } else if (filled) {
        QPolygonF area = points;
        area.append(QPointF(points.back().x(), fillBase()));
        area.append(QPointF(points.front().x(), fillBase()));
        QPainterPath path;
        path.addPolygon(area);
        RasterBands::fillPath(painter, path, fill);
    }
    painter.restore();
    return true;
}

void LinePlotter::drawCubic(QPainter &painter, const LineChartDataSet &set) const
{
    QList<QPointF> points;
    points.reserve(set.entryCount());
    for (qsizetype i = 0; i < set.entryCount(); ++i) {
        const ChartEntry entry = set.entryAt(i);
        points.append(pixelForValues(entry.x, entry.y));
    }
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
    // The line over its fill: drawn first, front to back.
    if (set.lineWidth() > 0) {
        QList<QLineF> segments;
        for (const QPolygonF &polyline : curve.toSubpathPolygons())
            for (qsizetype i = 1; i < polyline.size(); ++i)
                segments.append(QLineF(polyline[i - 1], polyline[i]));
        QPen pen = linePen(set);
        pen.setCapStyle(Qt::RoundCap);
        RasterBands::drawLines(painter, segments, pen);
    }
    const QColor fill = set.effectiveFillColor();
    if (set.isDrawFilledEnabled() && fill.alpha() > 0) {
        QPainterPath area = curve;
        area.lineTo(points.back().x(), fillBase());
        area.lineTo(points.front().x(), fillBase());
        area.closeSubpath();
        RasterBands::fillPath(painter, area, fill);
    }
    painter.restore();
}

} // namespace Linkpace
