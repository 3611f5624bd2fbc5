// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpectrumView.h"
#include "ui_SpectrumView.h"

#include "ChannelNameFormatter.h"
#include "ChartValues.h"
#include "SpectrumCurve.h"

#include "Charts/LineChartView.h"
#include "Basics/LocalizedText.h"
#include "Platform/Console.h"

#include <QLabel>
#include <QSet>

#include <cmath>

namespace Linkpace {

namespace {

// Thousands of selected networks on one channel would bury the chart under their names: a name
// that would cover one already shown stays hidden, so the networks chosen first keep theirs.
void showUncovered(const QList<QLabel *> &labels)
{
    QList<QRect> shown;
    for (QLabel *label : labels) {
        const QRect place = label->geometry();
        const bool covers = std::any_of(shown.cbegin(), shown.cend(), [&place](const QRect &other) {
            return other.intersects(place);
        });
        label->setHidden(covers);
        if (!covers)
            shown.append(place);
    }
}

void paintLayer(QWidget *view, const QColor &color)
{
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    view->setAutoFillBackground(true);
}

std::shared_ptr<LineChartDataSet> curveOf(const WifiDetailResult &record, bool selected)
{
    const WifiDetail &detail = *record.wifiDetail();
    const QColor color = displayColor(record.colorHexStr(), selected ? 1.0 : 0.9);
    auto curve = std::make_shared<LineChartDataSet>(
        SpectrumCurve::curve(detail.band, detail.channel, detail.width,
                             record.latestBeacon().rssi()),
        detail.ssid);
    curve->setMode(LineChartDataSet::Mode::Linear);
    curve->setHighlightEnabled(false);
    curve->setDrawFilledEnabled(true);
    curve->setLineWidth(2);
    curve->setColor(color);
    curve->setFillColor(selected ? color : QColor(Qt::transparent));
    curve->setFillAlpha(0.9);
    return curve;
}

} // namespace

SpectrumView::SpectrumView(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::SpectrumView>())
{
    m_ui->setupUi(this);
    m_24GChartView = m_ui->_24GChartView;
    m_5GChartView = m_ui->_5GChartView;
    m_notDrawnLabel = m_ui->notDrawnLabel;
    setupViews();
}

SpectrumView::~SpectrumView() = default;

void SpectrumView::setupViews()
{
    paintLayer(m_ui->chartBackgroundView, Qt::black);
    // Band markers: coloured, and kept hidden.
    m_ui->ismBar->hide();
    paintLayer(m_ui->ismBar, QColor::fromRgbF(1.0f, 0.5781f, 0.0f));
    m_ui->umiiBar->hide();
    paintLayer(m_ui->umiiBar, QColor::fromRgbF(0.0f, 0.5898f, 1.0f));
    setupChart(m_24GChartView, SpectrumCurve::kBand24GHz);
    setupChart(m_5GChartView, SpectrumCurve::kBand5GHz);
    // Its line stays reserved, so the charts keep their size and the name labels their place.
    QSizePolicy policy = m_notDrawnLabel->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_notDrawnLabel->setSizePolicy(policy);
    m_notDrawnLabel->hide();
}

void SpectrumView::setupChart(LineChartView *chart, qint64 band)
{
    const QList<int> &slots = SpectrumCurve::channels(band);
    chart->setNoDataText(Localizable::text(QStringLiteral("Charts.NoData")));
    chart->setNoDataTextColor(Qt::darkGray);
    chart->setHighlightPerTapEnabled(false);
    ChartAxis &x = chart->xAxis();
    x.setLabelCount(int(slots.size()));
    x.setAxisMinimum(0);
    x.setAxisMaximum(double(slots.size()));
    x.setGranularity(1);
    x.setValueFormatter(std::make_shared<ChannelNameFormatter>(slots));
    x.setLabelTextColor(Qt::white);
    x.setDrawGridLinesEnabled(true);
    ChartAxis &y = chart->leftAxis();
    y.setAxisMinimum(0);
    y.setAxisMaximum(100);
    y.setGranularity(10);
    y.setLabelCount(10);
    y.setDrawLabelsEnabled(false);
    chart->notifyDataSetChanged();
}

LineChartView *SpectrumView::chartOfBand(qint64 band) const
{
    return band == SpectrumCurve::kBand24GHz ? m_24GChartView
        : band == SpectrumCurve::kBand5GHz   ? m_5GChartView
                                             : nullptr;
}

void SpectrumView::updateChart(const WifiDetailResultList &all)
{
    if (m_isProcessingChartData)
        return;
    m_isProcessingChartData = true;
    QSet<QString> labelled;
    QSet<const WifiDetailResult *> notDrawn;
    drawBandChart(all, SpectrumCurve::kBand24GHz, m_24GChartView, labelled, notDrawn);
    drawBandChart(all, SpectrumCurve::kBand5GHz, m_5GChartView, labelled, notDrawn);
    updateNotDrawnLabel(all, notDrawn);
    // A label whose network is no longer drawn as selected must not stay over nothing.
    for (auto it = m_wifiNameLabels.cbegin(); it != m_wifiNameLabels.cend(); ++it)
        if (!labelled.contains(it.key()))
            it.value()->hide();
    m_isProcessingChartData = false;
}

void SpectrumView::drawBandChart(const WifiDetailResultList &all, qint64 band, LineChartView *chart,
                                 QSet<QString> &labelled, QSet<const WifiDetailResult *> &notDrawn)
{
    auto data = std::make_shared<LineChartData>();
    const auto add = [&](const WifiDetailResult &record, bool selected) {
        auto curve = curveOf(record, selected);
        if (!SpectrumCurve::isOnAxis(band, curve->entries()))
            notDrawn.insert(&record);
        data->dataSets.push_back(std::move(curve));
    };
    for (const auto &record : all) {
        if (!record || record->wifiDetail()->band != band || isSelected(record, m_selectedDetails))
            continue;
        add(*record, false);
        updateWifiNameLabel(*record, false);
    }
    // Selected networks last, so they lie on top.
    QList<QLabel *> labels;
    for (const auto &record : std::as_const(m_selectedDetails)) {
        if (!record || record->wifiDetail()->band != band)
            continue;
        add(*record, true);
        updateWifiNameLabel(*record, true);
        labelled.insert(record->wifiDetail()->bssid);
        labels.append(m_wifiNameLabels.value(record->wifiDetail()->bssid));
    }
    chart->setData(std::move(data));
    showUncovered(labels);
}

void SpectrumView::updateNotDrawnLabel(const WifiDetailResultList &all,
                                       QSet<const WifiDetailResult *> &notDrawn)
{
    // Neither chart shows another band (6 GHz) or a band not known at all.
    for (const WifiDetailResultList *records : {&all, &std::as_const(m_selectedDetails)})
        for (const auto &record : *records)
            if (record && !chartOfBand(record->wifiDetail()->band))
                notDrawn.insert(record.get());
    m_notDrawnLabel->setHidden(notDrawn.isEmpty());
    if (!notDrawn.isEmpty())
        m_notDrawnLabel->setText(
            Localizable::text(QStringLiteral("Charts.Spectrum.NotDrawn")).arg(notDrawn.size()));
}

QLabel *SpectrumView::makeWifiNameLabel(const WifiDetailResult &record)
{
    const WifiDetail &detail = *record.wifiDetail();
    LineChartView *chart = chartOfBand(detail.band);
    auto *label = new QLabel(chart);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(18);
    label->setFont(font);
    // Painted names stay inside their chart: elided to its width less the label's margins.
    const int maxWidth = (chart ? chart->width() : 0) - 60;
    const QString text = elidedName(detail.ssid, label->fontMetrics(), maxWidth);
    label->setText(text);
    label->resize(label->fontMetrics().horizontalAdvance(text) + 60, kWifiNameLabelHeight);
    if (QLabel *old = m_wifiNameLabels.value(detail.bssid))
        old->deleteLater();
    m_wifiNameLabels.insert(detail.bssid, label);
    return label;
}

void SpectrumView::updateWifiNameLabel(const WifiDetailResult &record, bool selected)
{
    const WifiDetail &detail = *record.wifiDetail();
    QLabel *label = m_wifiNameLabels.value(detail.bssid);
    if (!label && !selected)
        return;
    if (!label)
        label = makeWifiNameLabel(record);
    if (!selected)
        label->hide(); // a selected one shows unless it would cover another (showUncovered)
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, displayColor(record.colorHexStr(), 1.0));
    label->setPalette(palette);

    LineChartView *chart = chartOfBand(detail.band);
    if (!chart)
        return;
    // Just above the curve's top, through the chart's own value-to-pixel mapping.
    const double top = chart->pixelForValues(0, plottedSignal(record.latestBeacon().rssi())).y()
        - label->height() - 10;
    double left = 0;
    if (detail.band == SpectrumCurve::kBand24GHz) {
        left = chart->pixelForValues(double(detail.channel), 0).x();
    } else {
        const int slot = SpectrumCurve::labelSlot5GHz(detail.channel);
        left = chart->pixelForValues(slot, 0).x() - label->width() / 2.0;
        Console::print(QStringLiteral("%1, %2, (%3, %4)")
                           .arg(detail.channel)
                           .arg(double(slot) / 37)
                           .arg(left)
                           .arg(top));
    }
    // Whole inside the chart, whatever the channel or signal.
    const double maxLeft = std::max(chart->width() - label->width(), 0);
    const double maxTop = std::max(chart->height() - label->height(), 0);
    label->move(int(std::lround(std::clamp(left, 0.0, maxLeft))),
                int(std::lround(std::clamp(top, 0.0, maxTop))));
    label->raise();
}

} // namespace Linkpace
