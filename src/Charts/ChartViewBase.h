// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChartAxis.h"
#include "ChartDataSet.h"
#include "ChartHighlight.h"

#include <QFutureWatcher>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

namespace Linkpace {

// What line and bar charts share: the no-data text, the x axis and the value axis, the mapping
// between values and pixels, a highlighted entry and a highlight per click. The plotted layer
// (grid, data, labels) is drawn once per change of data or size and kept, so moving the
// highlight repaints only the highlight over it.
//
// Settings changed after the data was set take effect with notifyDataSetChanged().
//
// A chart may draw its data on a worker thread (setDrawsInBackground()): the main thread then
// only puts the grid and labels around the finished layer and paints it; until it is done, the
// chart shows the layer drawn before.
class ChartViewBase : public QWidget
{
    Q_OBJECT

public:
    struct Range
    {
        double xMin = 0;
        double xMax = 0;
        double yMin = 0;
        double yMax = 0;
    };

    explicit ChartViewBase(QWidget *parent = nullptr);
    ~ChartViewBase() override;

    QString noDataText() const { return m_noDataText; }
    void setNoDataText(const QString &text);
    void setNoDataTextColor(const QColor &color);

    ChartAxis &xAxis() { return m_xAxis; }
    // The value axis (left): its range and horizontal grid lines. A chart here has one.
    ChartAxis &leftAxis() { return m_leftAxis; }

    bool isHighlightPerTapEnabled() const { return m_highlightPerTap; }
    void setHighlightPerTapEnabled(bool enabled) { m_highlightPerTap = enabled; }
    // Space kept free around the plot, in pixels (10 unless set).
    void setMinOffset(double offset);

    // After a data set changed in place, or a setting after the data was set.
    void notifyDataSetChanged();

    // Only for data that is replaced, never changed in place (the drawing reads it meanwhile).
    void setDrawsInBackground(bool background) { m_drawsInBackground = background; }
    // Whether what the chart paints is drawn from its data as it is now (or there is none).
    bool isPlotCurrent() const { return m_plottedValid || !hasEntries(); }

    // Where values are plotted, in the view's coordinates, and the ranges shown there.
    QRectF plotRect() const;
    Range visibleRange() const;
    // Inline: the stepped lines map every entry they merge.
    QPointF pixelForValues(double x, double y) const
    {
        ensureLayout();
        return {m_plot.left() + (x - m_range.xMin) / (m_range.xMax - m_range.xMin) * m_plot.width(),
                m_plot.bottom()
                    - (y - m_range.yMin) / (m_range.yMax - m_range.yMin) * m_plot.height()};
    }
    double xValueForPixel(double x) const;

    // The entry nearest to a point in the view (by x, then by y across data sets); none without
    // entries or when no data set may be highlighted.
    virtual std::optional<ChartHighlight> highlightForPoint(QPointF point) const = 0;
    // The data set of the entry highlightForPoint() finds.
    const ChartDataSet *dataSetAtPoint(QPointF point) const;
    // Draws a highlight over the plot, or removes it.
    void highlightValue(const std::optional<ChartHighlight> &highlight);
    const std::optional<ChartHighlight> &highlighted() const { return m_highlight; }

Q_SIGNALS:
    // A click highlighted an entry (highlight per tap).
    void chartValueSelected(const ChartEntry &entry, const ChartHighlight &highlight);
    void chartValueNothingSelected();
    // The plotted layer was drawn anew from the data as it is now.
    void plotDrawn();

protected:
    virtual bool hasEntries() const = 0;
    virtual const ChartDataSet *dataSetAt(qsizetype index) const = 0;
    // The data's own range; the axes' fixed ends replace it.
    virtual Range dataRange() const = 0;
    // Onto a transparent layer, clipped to the plot; the grid then goes under it.
    virtual void drawData(QPainter &painter) const = 0;
    // The same drawing made to run on another thread: it holds what it reads. Empty when the
    // chart cannot draw so.
    using DataDrawing = std::function<void(QPainter &)>;
    virtual DataDrawing dataDrawing() const { return {}; }
    virtual void drawHighlight(QPainter &painter, const ChartHighlight &highlight) const = 0;
    // New data: the old highlight may name an entry that is gone.
    void dataReplaced();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void ensureLayout() const
    {
        if (!m_layoutValid)
            layOut();
    }
    void layOut() const;
    void renderPlot();
    QImage emptyLayer() const;
    // Starts drawing the data on a worker, unless a drawing is on its way already.
    void startDrawing();
    void drawingFinished();
    // Puts the grid under the data's layer and the labels over it.
    void finishLayer(QImage layer);
    void drawGrid(QPainter &painter) const;
    void drawXLabels(QPainter &painter) const;

    QString m_noDataText;
    QColor m_noDataTextColor = Qt::darkGray;
    ChartAxis m_xAxis;
    ChartAxis m_leftAxis;
    bool m_highlightPerTap = true;
    double m_minOffset = 10;
    std::optional<ChartHighlight> m_highlight;

    mutable bool m_layoutValid = false;
    mutable QRectF m_plot;
    mutable Range m_range;
    QImage m_plotted;
    bool m_plottedValid = false;
    bool m_drawsInBackground = false;
    // Counts the changes; a drawing made before the last one is dropped when it comes.
    quint64 m_generation = 0;
    quint64 m_drawingGeneration = 0;
    QFutureWatcher<QImage> m_drawing;
};

} // namespace Linkpace
