// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpeedTestChart.h"

#include <QPainter>

namespace Linkpace {

namespace {
// The visible x range; the panels append a point per 100 ms tick at x = 0, 1, 2 and so on, so the
// view spans offsets 5 to 79.
constexpr double kFirstVisibleX = 5;
constexpr double kLastVisibleX = 79;
constexpr double kCornerRadius = 5;
} // namespace

SpeedTestChart::SpeedTestChart(QWidget *parent) : LineChartView(parent)
{
    setupChart();
}

void SpeedTestChart::setupChart()
{
    // Each call swaps in a new, empty line, so a reset through setupChart drops every earlier
    // point.
    m_line = std::make_shared<LineChartDataSet>(QList<ChartEntry>());
    m_line->setMode(LineChartDataSet::Mode::CubicBezier);
    m_line->setLineWidth(0);
    m_line->setFillAlpha(1.0);
    m_line->setDrawFilledEnabled(true);
    m_line->setHighlightEnabled(false);
    m_line->setFillColor(plainGreen());
    m_line->setColor(plainGreen());
    setData(std::make_shared<LineChartData>(LineChartData {{m_line}}));

    xAxis().setAxisMinimum(kFirstVisibleX);
    xAxis().setAxisMaximum(kLastVisibleX);
    // From 0 up to the largest point: the axis' maximum is left to the data.
    leftAxis().setAxisMinimum(0);
    xAxis().setEnabled(false);
    leftAxis().setEnabled(false);
    setHighlightPerTapEnabled(false);
    setMinOffset(0);
}

void SpeedTestChart::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Base));
        painter.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    }
    LineChartView::paintEvent(event);
}

} // namespace Linkpace
