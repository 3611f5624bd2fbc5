// SPDX-License-Identifier: GPL-3.0-or-later
#include "NetworkDetailView.h"
#include "ui_NetworkDetailView.h"

#include "ChartValueLabelView.h"
#include "ChartValues.h"
#include "FloatingLabel.h"
#include "SignalLine.h"

#include "Basics/DateStrings.h"
#include "Basics/LocalizedText.h"
#include "Basics/OutsideText.h"
#include "Basics/SignalQuality.h"
#include "Charts/BarChartView.h"
#include "Charts/LineChartView.h"
#include "Platform/Console.h"

#include <QLabel>
#include <QMouseEvent>

#include <climits>
#include <cmath>

namespace Linkpace {

NetworkDetailView::NetworkDetailView(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::NetworkDetailView>())
{
    m_ui->setupUi(this);
    // The order must match `texts[]` in `updateDetailLabels`, whose loop pairs label and text by
    // index (14 of each).
    m_valueLabels = {m_ui->lblValueSSID,         m_ui->lblValueBSSID,    m_ui->lblValueVendor,
                     m_ui->lblValueType,         m_ui->lblValueSecurity, m_ui->lblValueBand,
                     m_ui->lblValueMode,         m_ui->lblValueRate,     m_ui->lblValueChannel,
                     m_ui->lblValueChannelWidth, m_ui->lblValueQuality,  m_ui->lblValueSignal,
                     m_ui->lblValueNoise,        m_ui->lblValueSNR};
    setMouseTracking(true); // the whole page follows the pointer
    setupViews();
    // The page starts on the no-selection text until `updateSelectedDetails` receives exactly one
    // record.
    showDetail(false);
}

NetworkDetailView::~NetworkDetailView() = default;

void NetworkDetailView::setupViews()
{
    // The chart area is painted black, the background `plotColor` picks shades to read against.
    QPalette black = m_ui->chartBackgroundView->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_ui->chartBackgroundView->setPalette(black);
    m_ui->chartBackgroundView->setAutoFillBackground(true);
    m_ui->lblNoSelection->setText(Localizable::text(QStringLiteral("Charts.Detail.NoSelection")));
    // The hover labels stay hidden until the pointer is over their chart.
    m_ui->timeLabel->hide();
    m_ui->ssidLabel->hide();
    m_ui->bssidLabel->hide();
    // This runs after `setupUi`, so every widget from the form exists and is set to track the
    // mouse.
    trackPointerThroughout(this);
    for (QLabel *label : {m_ui->timeLabel, m_ui->ssidLabel, m_ui->bssidLabel})
        letPointerThrough(label);
    // These captions are filled in by `updateChannelThumbChart` and `updateApThumbChart`.
    m_ui->channelLabel->clear();
    m_ui->wifiNameLabel->clear();
    setupSignalThumbChart();
    setupBarThumbChart(m_ui->channelThumbChart);
    setupBarThumbChart(m_ui->apThumbChart);
    fitValuesToFont();
}

void NetworkDetailView::fitValuesToFont()
{
    // The values' column holds a BSSID, a type and the security texts the scanner writes whole,
    // in the font in use: a fixed width cut them under a theme's larger font. Mixed and transition
    // modes are two kinds, the widest pair this one. Longer values (vendors, names, the odd
    // network offering three kinds or more) are elided.
    const QFontMetrics metrics = m_ui->lblValueBSSID->fontMetrics();
    // Starts from the widest of the three sample texts in the values' current font.
    int width = 0;
    for (const char *sample :
         {"00:00:00:00:00:00", "WPA2 Enterprise, WPA3 Enterprise", "Infrastructure"})
        width = std::max(width, metrics.horizontalAdvance(QLatin1String(sample)));
    // A character more: the label elides at its last pixel. The column holds the width, not the
    // labels: a label whose size is ignored but whose minimum is not throws the grid's sharing
    // out, its captions' column taking the room and the values running on past the box.
    width += metrics.averageCharWidth();
    // Column 1 of the grid is the values' column.
    m_ui->detailGrid->setColumnMinimumWidth(1, width);
}

void NetworkDetailView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The base handler runs first; the width is then recomputed for the new font or style.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitValuesToFont();
}

void NetworkDetailView::setupSignalThumbChart()
{
    SignalLine::setupChart(m_ui->signalThumbChart, 4, 20);
}

void NetworkDetailView::setupBarThumbChart(BarChartView *chart)
{
    // Both bar thumbnails hide x labels and grid lines. Their y axis is fixed at 0 to 100,
    // matching `plottedSignal`. A granularity of 20 with 6 labels gives lines at 0, 20, …, 100,
    // with their labels hidden.
    chart->setNoDataText(Localizable::text(QStringLiteral("Charts.NoData")));
    chart->setNoDataTextColor(Qt::darkGray);
    chart->xAxis().setDrawLabelsEnabled(false);
    chart->xAxis().setDrawGridLinesEnabled(false);
    ChartAxis &y = chart->leftAxis();
    y.setAxisMinimum(0);
    y.setAxisMaximum(100);
    y.setGranularity(20);
    y.setLabelCount(6);
    y.setDrawLabelsEnabled(false);
    chart->setFitBars(true);
}

void NetworkDetailView::showDetail(bool show)
{
    // The no-selection text and the detail parts are shown exclusively of one another.
    m_ui->lblNoSelection->setVisible(!show);
    m_ui->boxDetail->setVisible(show);
    m_ui->chartBackgroundView->setVisible(show);
    m_ui->bottomContainer->setVisible(show);
}

void NetworkDetailView::updateSelectedDetails(const WifiDetailResultList &selected,
                                              const WifiDetailResultList &all)
{
    // This guard drops, rather than queues, a call that arrives while another is running.
    if (m_isProcessingChartData)
        return;
    m_isProcessingChartData = true;
    // Zero or several selected records, or a null one, show the no-selection text. The previous
    // `m_selectedDetail` is left as it was.
    if (selected.size() != 1 || !selected.front()) {
        showDetail(false);
        m_isProcessingChartData = false;
        return;
    }
    showDetail(true);
    m_selectedDetail = selected.front();
    updateDetailLabels();
    updateSignalThumbChart();
    updateChannelThumbChart(all);
    updateApThumbChart(all);
    m_isProcessingChartData = false;
}

void NetworkDetailView::updateDetailLabels()
{
    const WifiDetail &detail = *m_selectedDetail->wifiDetail();
    // The signal figures are the latest beacon's, like the table's; unmeasured ones stay empty.
    const Beacon latest = m_selectedDetail->latestBeacon();
    // An unmeasured figure gives an empty text rather than a unit alone.
    const auto figure = [](std::optional<qint64> value, const QString &unit) {
        return value ? QString::number(*value) + unit : QString();
    };
    const QString texts[] = {
        displayText(detail.ssid),
        displayText(detail.bssid),
        displayText(detail.vendor),
        detail.type,
        detail.strSecurity,
        detail.strBand,
        QStringLiteral("802.11 ") + detail.strModes,
        QString::asprintf("%.1fMbps", detail.maxRate),
        detail.channel != 0 ? QString::number(detail.channel) : QString(),
        detail.strBandWidth,
        localizedSignalQualityString(int(std::clamp<qint64>(latest.rssi(), INT_MIN, INT_MAX))),
        QString::number(latest.rssi()) + QStringLiteral(" dBm"),
        figure(latest.noise(), QStringLiteral(" dBm")),
        figure(latest.snr(), QStringLiteral(" dB")),
    };
    for (size_t i = 0; i < m_valueLabels.size(); ++i)
        m_valueLabels[i]->setText(texts[i]);
}

void NetworkDetailView::updateSignalThumbChart()
{
    const WifiDetailResult &record = *m_selectedDetail;
    // `shade` is used for the line and its highlight. The fill comes from the 0.3-alpha colour,
    // which `plotColor` treats as faint: the shade readable when opaque, kept at 0.3.
    const QColor color = displayColor(record, 1.0);
    const QColor shade = plotColor(color);
    // Rebuilt from scratch on each update, one entry per beacon.
    m_signalDataSet.clear();
    m_signalDataSet.reserve(qsizetype(record.beacons().size()));
    for (const Beacon &beacon : record.beacons())
        m_signalDataSet.append({color, record.wifiDetail()->ssid, record.wifiDetail()->bssid,
                                beacon.rssi(), beacon.timestamp()});

    auto line = SignalLine::make(record, shade);
    line->setFillColor(plotColor(displayColor(record, 0.3)));
    line->setHighlightColor(shade);
    // The fill colour already carries its alpha, so the set's own fill alpha is kept at 1.
    line->setFillAlpha(1.0); // in the fill's colour
    auto data = std::make_shared<LineChartData>();
    data->dataSets.push_back(std::move(line));
    m_ui->signalThumbChart->setData(std::move(data));
}

void NetworkDetailView::updateChannelThumbChart(const WifiDetailResultList &all)
{
    const qint64 channel = m_selectedDetail->wifiDetail()->channel;
    WifiDetailResultList bars;
    // Null records are skipped, as in the name chart.
    for (const auto &record : all)
        if (record && record->wifiDetail()->channel == channel)
            bars.append(record);
    const QString caption = Localizable::text(QStringLiteral("Charts.Detail.Channel")) + u' '
        + QString::number(channel);
    m_ui->channelLabel->setText(caption);
    updateBarThumbChart(m_ui->channelThumbChart, m_channelDataSet, bars, caption, std::nullopt);
}

void NetworkDetailView::updateApThumbChart(const WifiDetailResultList &all)
{
    const QString ssid = m_selectedDetail->wifiDetail()->ssid;
    // Names compare as Unicode does: canonically equivalent texts are the same name.
    const QString canonical = ssid.normalized(QString::NormalizationForm_C);
    WifiDetailResultList bars;
    for (const auto &record : all)
        if (record
            && record->wifiDetail()->ssid.normalized(QString::NormalizationForm_C) == canonical)
            bars.append(record);
    m_ui->wifiNameLabel->show();
    m_ui->wifiNameLabel->setText(
        elidedName(ssid, m_ui->wifiNameLabel->fontMetrics(), m_ui->apThumbChart->width()));
    // The selected name overrides each record's own, so every bar of this chart carries it.
    updateBarThumbChart(m_ui->apThumbChart, m_apDataSet, bars, ssid, ssid);
}

void NetworkDetailView::updateBarThumbChart(BarChartView *chart, QList<ChannelChartData> &dataSet,
                                            const WifiDetailResultList &records,
                                            const QString &caption,
                                            const std::optional<QString> &ssid)
{
    // The data set is rebuilt alongside the entries, so `dataSet[i]` describes the bar at x = i,
    // which `hoverBars` relies on.
    dataSet.clear();
    QList<ChartEntry> entries;
    for (const auto &record : records) {
        // Example: a mean of -65.7 truncates to -65 and is plotted at 35.
        const auto mean = truncatedSignal(record->avgSignal());
        dataSet.append({record->wifiDetail()->bssid, ssid.value_or(record->wifiDetail()->ssid),
                        mean, displayColor(*record, 1.0)});
        // A mean that is no number draws no bar, but keeps its place.
        entries.append({double(entries.size()), mean ? plottedSignal(*mean) : 0.0});
    }
    // One x label per bar, and at least one when there are no bars.
    chart->xAxis().setLabelCount(int(std::max<qsizetype>(records.size(), 1)));
    auto set = std::make_shared<BarChartDataSet>(std::move(entries), caption);
    set->setColor(Qt::lightGray);
    set->setHighlightEnabled(true);
    set->setHighlightLineWidth(2);
    set->setHighlightAlpha(1.0);
    auto data = std::make_shared<BarChartData>();
    data->dataSet = std::move(set);
    // The bar width is 1/n clamped to 0.5–0.85. One bar gets 0.85; two or more get 0.5.
    data->barWidth = std::clamp(1.0 / double(std::max<qsizetype>(records.size(), 1)), 0.5, 0.85);
    chart->setData(std::move(data));
}

QRectF NetworkDetailView::frameInPage(const QWidget *chart) const
{
    // The chart's rectangle in page coordinates, for hit-testing the page's pointer positions.
    return QRectF(chart->mapTo(this, QPoint(0, 0)), chart->size());
}

void NetworkDetailView::mouseMoved(QPointF point)
{
    // The value label is created on the first move, inside the black chart area.
    if (!m_labelView) {
        m_labelView = new ChartValueLabelView(m_ui->chartBackgroundView);
        if (m_labelView) {
            m_labelView->resize(ChartValueLabelView::kWidth, ChartValueLabelView::kHeight);
            letPointerThrough(m_labelView);
        }
    }
    // The charts are checked in turn. A chart that contains the pointer but yields no highlight
    // returns false and stops the rest. A chart the pointer is outside clears its own highlight
    // and lets the next one check.
    if (!hoverSignal(point))
        return;
    if (!hoverBars(m_ui->channelThumbChart, m_channelDataSet, m_ui->ssidLabel, false, point))
        return;
    hoverBars(m_ui->apThumbChart, m_apDataSet, m_ui->bssidLabel, true, point);
}

bool NetworkDetailView::hoverSignal(QPointF point)
{
    const QRectF frame = frameInPage(m_ui->signalThumbChart);
    if (!frame.contains(point)) {
        if (m_labelView)
            m_labelView->hide();
        m_ui->timeLabel->hide();
        m_ui->signalThumbChart->highlightValue(std::nullopt);
        return true;
    }
    // The page point is converted to the chart's own coordinates before asking for a highlight.
    const auto highlight = m_ui->signalThumbChart->highlightForPoint(point - frame.topLeft());
    if (!highlight)
        return false;
    m_ui->signalThumbChart->highlightValue(highlight);
    if (m_labelView) {
        // The highlight's y is the plotted dBm + 100, so 100 is taken off: y = 35 shows "-65.0".
        m_labelView->setValue(shortestDecimal(highlight->y - 100));
        // The label's lower edge at the sample, just right of it.
        const QPointF chartOrigin =
            m_ui->signalThumbChart->mapTo(m_ui->chartBackgroundView, QPoint(0, 0));
        moveInsideParent(m_labelView,
                         chartOrigin + highlight->pixel
                             + QPointF(4, -ChartValueLabelView::kHeight));
        m_labelView->show();
    }
    m_ui->timeLabel->show();
    m_ui->timeLabel->setText(
        toTimeString(QDateTime::fromMSecsSinceEpoch(qint64(std::floor(highlight->x * 1000)))));
    m_ui->timeLabel->adjustSize();
    // Its lower edge 26 pixels below the chart's top, at the sample's x.
    moveInsideParent(m_ui->timeLabel,
                     QPointF(highlight->pixel.x(), 26 - m_ui->timeLabel->height()));
    return true;
}

bool NetworkDetailView::hoverBars(BarChartView *chart, const QList<ChannelChartData> &dataSet,
                                  QLabel *label, bool showBssid, QPointF point)
{
    const QRectF frame = frameInPage(chart);
    if (!frame.contains(point)) {
        label->hide();
        chart->highlightValue(std::nullopt);
        return true;
    }
    const QPointF inChart = point - frame.topLeft();
    const auto highlight = chart->highlightForPoint(inChart);
    if (!highlight)
        return false;
    // A non-finite or out-of-range x is rejected, so the index into the data set stays valid. With
    // 3 bars, x = 2.6 selects bar 2.
    if (!std::isfinite(highlight->x) || highlight->x < 0 || highlight->x >= double(dataSet.size()))
        return false;
    const ChannelChartData &bar = dataSet[qsizetype(highlight->x)];
    // The hovered bar takes its network's colour.
    if (chart->dataSetAtPoint(inChart) && chart->data())
        chart->data()->dataSet->setHighlightColor(plotColor(bar.fillColor));
    chart->highlightValue(highlight);
    chart->update(); // the same bar may now take another colour
    label->show();
    label->setText(
        elidedName(showBssid ? bar.bssid : bar.ssid, label->fontMetrics(), chart->width()));
    label->adjustSize();
    // The label is centred on the bar horizontally, 20 pixels above the highlighted point.
    moveInsideParent(label, highlight->pixel - QPointF(label->width() / 2.0, 20));
    return true;
}

// Shows the hover labels of the chart the pointer enters over. Their text and position come from
// the following moves.
void NetworkDetailView::mouseEntered(QPointF point)
{
    Console::debugPrint(QStringLiteral("====> enter enters"));
    if (frameInPage(m_ui->signalThumbChart).contains(point)) {
        if (m_labelView)
            m_labelView->show();
        m_ui->timeLabel->show();
    } else if (frameInPage(m_ui->channelThumbChart).contains(point)) {
        m_ui->ssidLabel->show();
    } else if (frameInPage(m_ui->apThumbChart).contains(point)) {
        m_ui->bssidLabel->show();
    }
}

// Hides every hover label and clears the highlight of all three charts.
void NetworkDetailView::mouseExited()
{
    Console::debugPrint(QStringLiteral("<==== mouse exits"));
    if (m_labelView)
        m_labelView->hide();
    m_ui->timeLabel->hide();
    m_ui->ssidLabel->hide();
    m_ui->bssidLabel->hide();
    m_ui->signalThumbChart->highlightValue(std::nullopt);
    m_ui->channelThumbChart->highlightValue(std::nullopt);
    m_ui->apThumbChart->highlightValue(std::nullopt);
}

void NetworkDetailView::mouseMoveEvent(QMouseEvent *event)
{
    // `position()` is in this widget's coordinates, the same space as `frameInPage`.
    mouseMoved(event->position());
}

void NetworkDetailView::enterEvent(QEnterEvent *event)
{
    mouseEntered(event->position());
}

void NetworkDetailView::leaveEvent(QEvent *)
{
    mouseExited();
}

} // namespace Linkpace
