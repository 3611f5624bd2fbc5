// SPDX-License-Identifier: GPL-3.0-or-later
#include "SignalChartView.h"
#include "ui_SignalChartView.h"

#include "ChartValueLabelView.h"
#include "ChartValues.h"
#include "FloatingLabel.h"
#include "SignalLine.h"

#include "Basics/DateStrings.h"
#include "Charts/LineChartView.h"
#include "Platform/Console.h"

#include <QLabel>
#include <QMouseEvent>

#include <cmath>

namespace Linkpace {

SignalChartView::SignalChartView(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::SignalChartView>())
{
    m_ui->setupUi(this);
    m_lblBssid = m_ui->lblBssid;
    m_lblWifiName = m_ui->lblWifiName;
    m_chartBackgroundView = m_ui->chartBackgroundView;
    m_signalChartView = m_ui->signalChartView;
    m_timeLabel = m_ui->timeLabel;
    // With tracking on, move events arrive without a button held, so hovering alone moves the
    // highlight and the labels.
    setMouseTracking(true);
    setupViews();
    // Ten time labels, and a grid line every 10 across the 0 to 100 value range.
    SignalLine::setupChart(m_signalChartView, 10, 10);
    // Thousands of lines: drawn on a worker, from copies made per redraw (SignalLineCache).
    m_signalChartView->setDrawsInBackground(true);
}

SignalChartView::~SignalChartView() = default;

void SignalChartView::setupViews()
{
    QPalette black = m_chartBackgroundView->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_chartBackgroundView->setPalette(black);
    m_chartBackgroundView->setAutoFillBackground(true);
    connect(m_signalChartView, &LineChartView::chartValueSelected, this,
            &SignalChartView::chartValueSelected);
    m_timeLabel->hide();
    trackPointerThroughout(this);
    letPointerThrough(m_timeLabel);
    m_lblBssid->clear();
    m_lblWifiName->clear();
}

void SignalChartView::updateSelectedDetails(const WifiDetailResultList &selected,
                                            const WifiDetailResultList &all)
{
    // Kept even when more or fewer than one record is selected: updateChart() fills the line of
    // every selected record.
    m_selectedDetails = selected;
    if (selected.size() == 1 && selected.front()) {
        const WifiDetail &detail = *selected.front()->wifiDetail();
        // Each name is elided to half the background's width.
        const int width = m_chartBackgroundView->width() / 2;
        m_lblBssid->setText(elidedName(detail.bssid, m_lblBssid->fontMetrics(), width));
        m_lblWifiName->setText(elidedName(detail.ssid, m_lblWifiName->fontMetrics(), width));
    } else {
        m_lblBssid->clear();
        m_lblWifiName->clear();
    }
    updateChart(all);
}

void SignalChartView::updateChart(const WifiDetailResultList &all)
{
    // A call that arrives while a redraw is being built returns without drawing.
    if (m_isProcessingChartData)
        return;
    m_isProcessingChartData = true;
    // An unset selection counts as empty, so every line is drawn faint.
    const QSet<const WifiDetailResult *> selected =
        selectionOf(m_selectedDetails.value_or(WifiDetailResultList()));
    auto data = std::make_shared<LineChartData>();
    data->dataSets.reserve(size_t(all.size()));
    for (const auto &record : all) {
        if (!record)
            continue;
        const bool chosen = selected.contains(record.get());
        // Selected records draw at strength 1.0 and the others at 0.2, so the chosen lines stand
        // out.
        const QColor color = plotColor(displayColor(*record, chosen ? 1.0 : 0.2));
        auto line = m_lines.line(record, color);
        // The fill's 0.8 is in its colour, whose shade reads as laid.
        line->setFillAlpha(1.0);
        line->setFillColor(chosen ? plotColor(displayColor(*record, 0.8))
                                  : QColor(Qt::transparent));
        data->dataSets.push_back(std::move(line));
    }
    // Runs after every record has asked for its line. Cached lines of records that are no longer
    // in `all` are dropped.
    m_lines.retain(all);
    m_signalChartView->setData(std::move(data));
    m_isProcessingChartData = false;
}

void SignalChartView::chartValueSelected(const ChartEntry &entry, const ChartHighlight &highlight)
{
    Console::print(description(entry) + QStringLiteral(" --> ") + description(highlight));
    m_signalChartView->highlightValue(highlight);
}

void SignalChartView::mouseMoved(QPointF point)
{
    // Made on the first movement, as a child of the chart, so its geometry is in the chart's
    // coordinates.
    if (!m_labelView) {
        m_labelView = new ChartValueLabelView(m_signalChartView);
        if (m_labelView) {
            m_labelView->resize(ChartValueLabelView::kWidth, ChartValueLabelView::kHeight);
            letPointerThrough(m_labelView);
            m_labelView->show(); // as its layout has it
        }
    }
    // The whole page tracks, not only the chart.
    const QPointF inChart = point - QPointF(m_signalChartView->mapTo(this, QPoint(0, 0)));
    const auto highlight = m_signalChartView->highlightForPoint(inChart);
    // With no sample near the pointer, the previous highlight and labels stay as they were.
    if (!highlight)
        return;
    m_signalChartView->highlightValue(highlight);
    m_timeLabel->setText(
        toTimeString(QDateTime::fromMSecsSinceEpoch(qint64(std::floor(highlight->x * 1000)))));
    m_timeLabel->adjustSize();
    // The time sits at the sample's x, 10 pixels below the chart's top.
    moveInsideParent(m_timeLabel, QPointF(highlight->pixel.x(), 10));
    if (m_labelView) {
        m_labelView->setValue(shortestDecimal(highlight->y));
        // The value goes 4 pixels right of the sample and one label height above it.
        moveInsideParent(m_labelView, highlight->pixel + QPointF(4, -ChartValueLabelView::kHeight));
        // A sample near the top would put its value over the time: the value goes below both.
        if (m_labelView->geometry().intersects(m_timeLabel->geometry()))
            moveInsideParent(m_labelView,
                             QPointF(highlight->pixel.x() + 4,
                                     std::max(highlight->pixel.y() + 4,
                                              double(m_timeLabel->geometry().bottom() + 2))));
    }
}

void SignalChartView::mouseEntered()
{
    if (m_labelView)
        m_labelView->show();
    m_timeLabel->show();
}

void SignalChartView::mouseExited()
{
    if (m_labelView)
        m_labelView->hide();
    m_timeLabel->hide();
    // Clearing the highlight removes the vertical indicator line, so none is left behind after the
    // pointer leaves.
    m_signalChartView->highlightValue(std::nullopt);
}

void SignalChartView::mouseMoveEvent(QMouseEvent *event)
{
    mouseMoved(event->position());
}

void SignalChartView::enterEvent(QEnterEvent *)
{
    mouseEntered();
}

void SignalChartView::leaveEvent(QEvent *)
{
    mouseExited();
}

} // namespace Linkpace
