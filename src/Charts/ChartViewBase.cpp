// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartViewBase.h"

#include "RasterBands.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPromise>
#include <QThreadPool>

#include <cmath>

// GCC says so one way, Clang the other.
#if defined(__SANITIZE_THREAD__)
#define LINKPACE_THREAD_SANITIZER
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LINKPACE_THREAD_SANITIZER
#endif
#endif
#ifdef LINKPACE_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace Linkpace {

namespace {

constexpr double kLabelGap = 4;

// Qt's thread pool and futures hand a drawing over, and its layer back, through synchronisation
// that ThreadSanitizer does not see (Qt is not built with it). The hand-overs are told to it
// here, so that it reports what a drawing and the main thread truly share.
void handOver([[maybe_unused]] const void *tag)
{
#ifdef LINKPACE_THREAD_SANITIZER
    __tsan_release(const_cast<void *>(tag));
#endif
}

void takeOver([[maybe_unused]] const void *tag)
{
#ifdef LINKPACE_THREAD_SANITIZER
    __tsan_acquire(const_cast<void *>(tag));
#endif
}

// A chart's data drawn onto a layer of its own on a worker, handed back through the promise.
class LayerDrawing final : public QRunnable
{
public:
    LayerDrawing(const ChartViewBase *chart, std::shared_ptr<QPromise<QImage>> promise,
                 std::function<void(QPainter &)> drawing, QSize pixels, qreal ratio, QRectF plot)
        : m_chart(chart)
        , m_promise(std::move(promise))
        , m_drawing(std::move(drawing))
        , m_pixels(pixels)
        , m_ratio(ratio)
        , m_plot(plot)
    { }

    void run() override
    {
        takeOver(this);
        if (!m_promise->isCanceled()) {
            // The layer is made and cleared here too: a megabyte a chart.
            QImage layer(m_pixels, QImage::Format_ARGB32_Premultiplied);
            layer.setDevicePixelRatio(m_ratio);
            layer.fill(Qt::transparent);
            {
                QPainter painter(&layer);
                painter.setClipRect(m_plot);
                m_drawing(painter);
            }
            m_promise->addResult(std::move(layer));
        }
        // What it read goes before the chart takes the layer (the chart may be gone: its
        // address only names the hand-over).
        m_drawing = {};
        handOver(m_chart);
        m_promise->finish();
    }

private:
    const ChartViewBase *m_chart;
    std::shared_ptr<QPromise<QImage>> m_promise;
    std::function<void(QPainter &)> m_drawing;
    QSize m_pixels;
    qreal m_ratio;
    QRectF m_plot;
};

// An axis end from the axis when fixed, else from the data with a tenth of the span as room.
void resolveEnds(const ChartAxis &axis, double dataMin, double dataMax, double room, double &min,
                 double &max)
{
    min = axis.axisMinimum().value_or(dataMin);
    max = axis.axisMaximum().value_or(dataMax);
    const double span = max - min;
    if (!axis.axisMinimum())
        min -= span * room;
    if (!axis.axisMaximum())
        max += span * room;
    if (!std::isfinite(min) || !std::isfinite(max)) {
        min = 0;
        max = 1;
    }
    // A single sample (the first scan) spans nothing: show it in the middle.
    if (max <= min) {
        const double middle = min;
        min = middle - 1;
        max = middle + 1;
    }
}

} // namespace

ChartViewBase::ChartViewBase(QWidget *parent) : QWidget(parent)
{
    QFont small = font();
    small.setPointSizeF(9);
    setFont(small);
    connect(&m_drawing, &QFutureWatcherBase::finished, this, &ChartViewBase::drawingFinished);
}

ChartViewBase::~ChartViewBase()
{
    // A drawing not started yet is dropped; one under way holds all it reads, and its layer
    // goes nowhere.
    m_drawing.cancel();
}

void ChartViewBase::setNoDataText(const QString &text)
{
    m_noDataText = text;
    update();
}

void ChartViewBase::setNoDataTextColor(const QColor &color)
{
    m_noDataTextColor = color;
    update();
}

void ChartViewBase::setMinOffset(double offset)
{
    m_minOffset = std::max(offset, 0.0);
    notifyDataSetChanged();
}

void ChartViewBase::notifyDataSetChanged()
{
    m_layoutValid = false;
    m_plottedValid = false;
    ++m_generation;
    update();
}

void ChartViewBase::dataReplaced()
{
    m_highlight.reset();
    notifyDataSetChanged();
}

void ChartViewBase::layOut() const
{
    const Range data = dataRange();
    resolveEnds(m_xAxis, data.xMin, data.xMax, 0, m_range.xMin, m_range.xMax);
    resolveEnds(m_leftAxis, data.yMin, data.yMax, 0.1, m_range.yMin, m_range.yMax);

    double bottom = m_minOffset;
    if (m_xAxis.isEnabled() && m_xAxis.drawLabelsEnabled())
        bottom += fontMetrics().height() + kLabelGap;
    m_plot = QRectF(m_minOffset, m_minOffset, std::max(width() - 2 * m_minOffset, 1.0),
                    std::max(height() - m_minOffset - bottom, 1.0));
    m_layoutValid = true;
}

QRectF ChartViewBase::plotRect() const
{
    ensureLayout();
    return m_plot;
}

ChartViewBase::Range ChartViewBase::visibleRange() const
{
    ensureLayout();
    return m_range;
}

double ChartViewBase::xValueForPixel(double x) const
{
    ensureLayout();
    return m_range.xMin + (x - m_plot.left()) / m_plot.width() * (m_range.xMax - m_range.xMin);
}

const ChartDataSet *ChartViewBase::dataSetAtPoint(QPointF point) const
{
    const auto highlight = highlightForPoint(point);
    return highlight ? dataSetAt(highlight->dataSetIndex) : nullptr;
}

void ChartViewBase::highlightValue(const std::optional<ChartHighlight> &highlight)
{
    if (highlight == m_highlight)
        return;
    m_highlight = highlight;
    update();
}

void ChartViewBase::drawGrid(QPainter &painter) const
{
    // Whole pixels in the column or row a value falls in: a vertical line over the rows whose
    // centres lie inside the plot, a horizontal one from the plot's left pixel to its right one.
    // Blended in place as rectangles: as strokes, Qt hands every line longer than about 100
    // pixels to its thread pool and waits for it.
    const auto floored = [](double position) { return int(std::floor(position)); };
    if (m_xAxis.isEnabled() && m_xAxis.drawGridLinesEnabled()) {
        const int top = int(std::lround(m_plot.top()));
        const int bottom = int(std::lround(m_plot.bottom())) - 1;
        QList<QRect> lines;
        for (double value : m_xAxis.axisValues(m_range.xMin, m_range.xMax)) {
            const int x = floored(pixelForValues(value, 0).x());
            lines.append(QRect(QPoint(x, top), QPoint(x, bottom)));
        }
        RasterBands::fillRects(painter, lines, m_xAxis.gridColor());
    }
    if (m_leftAxis.isEnabled() && m_leftAxis.drawGridLinesEnabled()) {
        const int left = floored(m_plot.left());
        const int right = floored(m_plot.right());
        QList<QRect> lines;
        for (double value : m_leftAxis.axisValues(m_range.yMin, m_range.yMax)) {
            const int y = floored(pixelForValues(0, value).y());
            lines.append(QRect(QPoint(left, y), QPoint(right, y)));
        }
        RasterBands::fillRects(painter, lines, m_leftAxis.gridColor());
    }
}

void ChartViewBase::drawXLabels(QPainter &painter) const
{
    if (!m_xAxis.isEnabled() || !m_xAxis.drawLabelsEnabled())
        return;
    painter.setPen(m_xAxis.labelTextColor());
    const QFontMetrics metrics = fontMetrics();
    const double top = m_plot.bottom() + kLabelGap;
    for (double value : m_xAxis.axisValues(m_range.xMin, m_range.xMax)) {
        const QString text = m_xAxis.label(value);
        if (text.isEmpty())
            continue;
        const double textWidth = metrics.horizontalAdvance(text);
        // Centred under its value, but whole inside the view.
        const double left = std::clamp(pixelForValues(value, 0).x() - textWidth / 2, 0.0,
                                       std::max(width() - textWidth, 0.0));
        painter.drawText(QRectF(left, top, textWidth + 1, metrics.height()),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
}

QImage ChartViewBase::emptyLayer() const
{
    const qreal ratio = devicePixelRatioF();
    QImage layer((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    return layer;
}

void ChartViewBase::renderPlot()
{
    // The layer drawn before is cleared and drawn over, not made again: thousands of redraws.
    QImage layer = std::exchange(m_plotted, QImage());
    if (layer.size() == (QSizeF(size()) * devicePixelRatioF()).toSize()) {
        layer.setDevicePixelRatio(devicePixelRatioF());
        layer.fill(Qt::transparent);
    } else {
        layer = emptyLayer();
    }
    {
        QPainter painter(&layer);
        // A painter on an image starts with the application's font, not the chart's.
        painter.setFont(font());
        painter.setClipRect(m_plot);
        drawData(painter);
    }
    finishLayer(std::move(layer));
}

void ChartViewBase::startDrawing()
{
    if (m_drawing.isRunning())
        return; // drawingFinished() starts the next one
    DataDrawing drawing = dataDrawing();
    if (!drawing) {
        renderPlot();
        return;
    }
    m_drawingGeneration = m_generation;
    auto promise = std::make_shared<QPromise<QImage>>();
    m_drawing.setFuture(promise->future());
    promise->start();
    const qreal ratio = devicePixelRatioF();
    auto *job = new LayerDrawing(this, std::move(promise), std::move(drawing),
                                 (QSizeF(size()) * ratio).toSize(), ratio, m_plot);
    handOver(job);
    QThreadPool::globalInstance()->start(job);
}

void ChartViewBase::drawingFinished()
{
    takeOver(this);
    // Drawn from data that has changed since: never shown over what came later.
    if (m_drawingGeneration != m_generation || m_drawing.future().resultCount() == 0) {
        update();
        return;
    }
    finishLayer(m_drawing.future().takeResult());
    update();
}

void ChartViewBase::finishLayer(QImage layer)
{
    m_plotted = std::move(layer);
    QPainter painter(&m_plotted);
    painter.setFont(font());
    // The data first and the grid under it: a chart may draw its data front to back, and leave
    // out what lies under opaque pixels.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOver);
    drawGrid(painter);
    painter.restore();
    drawXLabels(painter);
    m_plottedValid = true;
    Q_EMIT plotDrawn();
}

void ChartViewBase::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!hasEntries()) {
        if (!m_noDataText.isEmpty()) {
            painter.setPen(m_noDataTextColor);
            painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_noDataText);
        }
        return;
    }
    ensureLayout();
    if (!m_plottedValid) {
        if (m_drawsInBackground)
            startDrawing();
        else
            renderPlot();
    }
    if (!m_plotted.isNull())
        painter.drawImage(QPointF(0, 0), m_plotted);
    if (m_highlight) {
        painter.setClipRect(m_plot);
        drawHighlight(painter, *m_highlight);
    }
}

void ChartViewBase::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    notifyDataSetChanged();
}

void ChartViewBase::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The labels' height and widths follow the font.
    if (event->type() == QEvent::FontChange)
        notifyDataSetChanged();
}

void ChartViewBase::mousePressEvent(QMouseEvent *event)
{
    if (!m_highlightPerTap || event->button() != Qt::LeftButton || !hasEntries()) {
        QWidget::mousePressEvent(event);
        return;
    }
    const auto highlight = highlightForPoint(event->position());
    highlightValue(highlight);
    if (highlight)
        Q_EMIT chartValueSelected({highlight->x, highlight->y}, *highlight);
    else
        Q_EMIT chartValueNothingSelected();
}

} // namespace Linkpace
