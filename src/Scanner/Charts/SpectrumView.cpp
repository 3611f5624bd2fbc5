// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpectrumView.h"
#include "ui_SpectrumView.h"

#include "ChannelNameFormatter.h"
#include "ChartValues.h"
#include "SpectrumCurve.h"

#include "Basics/LocalizedText.h"
#include "Charts/LineChartView.h"
#include "Platform/Console.h"

#include <QLabel>
#include <QSet>

#include <cmath>

namespace Linkpace {

namespace {

void paintLayer(QWidget *view, const QColor &color)
{
    // A Window colour with auto fill gives a plain widget a solid background.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
    view->setAutoFillBackground(true);
}

std::shared_ptr<LineChartDataSet> curveOf(const WifiDetailResult &record, bool selected)
{
    const WifiDetail &detail = *record.wifiDetail();
    // A selected curve's line is drawn at 1.0 and any other's at 0.9. Only selected curves get a
    // fill.
    const QColor color = plotColor(displayColor(record, selected ? 1.0 : 0.9));
    auto curve = std::make_shared<LineChartDataSet>(
        SpectrumCurve::curve(detail.band, detail.channel, detail.width,
                             record.latestBeacon().rssi()),
        detail.ssid);
    // Linear mode joins the four points with straight lines, forming the trapezoid. Highlighting
    // stays off, as the chart takes no taps.
    curve->setMode(LineChartDataSet::Mode::Linear);
    curve->setHighlightEnabled(false);
    curve->setDrawFilledEnabled(true);
    curve->setLineWidth(2);
    curve->setColor(color);
    // The fill's 0.9 is in its colour, whose shade reads as laid.
    curve->setFillColor(selected ? plotColor(displayColor(record, 0.9)) : QColor(Qt::transparent));
    curve->setFillAlpha(1.0);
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
    // Hiding the label keeps its space, so a change in the not-drawn count does not resize the
    // charts.
    policy.setRetainSizeWhenHidden(true);
    m_notDrawnLabel->setSizePolicy(policy);
    m_notDrawnLabel->hide();
}

void SpectrumView::setupChart(LineChartView *chart, qint64 band)
{
    // The band's slot count sets the axis: 21 slots give labels and a range of 0 to 21 on 2.4 GHz,
    // and 37 slots do the same on 5 GHz.
    const QList<int> &slots = SpectrumCurve::channels(band);
    chart->setNoDataText(Localizable::text(QStringLiteral("Charts.NoData")));
    chart->setNoDataTextColor(Qt::darkGray);
    chart->setHighlightPerTapEnabled(false);
    // Its curves are made anew each redraw, never changed after: drawn off the main thread.
    chart->setDrawsInBackground(true);
    ChartAxis &x = chart->xAxis();
    x.setLabelCount(int(slots.size()));
    x.setAxisMinimum(0);
    x.setAxisMaximum(double(slots.size()));
    // A granularity of 1 keeps labels on whole slots, so the formatter names each slot at most
    // once.
    x.setGranularity(1);
    x.setValueFormatter(std::make_shared<ChannelNameFormatter>(slots));
    x.setLabelTextColor(Qt::white);
    x.setDrawGridLinesEnabled(true);
    ChartAxis &y = chart->leftAxis();
    // Values are plotted from 0 to 100, with a grid line every 10 and no labels.
    y.setAxisMinimum(0);
    y.setAxisMaximum(100);
    y.setGranularity(10);
    y.setLabelCount(10);
    y.setDrawLabelsEnabled(false);
    chart->notifyDataSetChanged();
}

LineChartView *SpectrumView::chartOfBand(qint64 band) const
{
    // Any other band has no chart. updateNotDrawnLabel() counts its records as not drawn.
    return band == SpectrumCurve::kBand24GHz ? m_24GChartView
        : band == SpectrumCurve::kBand5GHz   ? m_5GChartView
                                             : nullptr;
}

void SpectrumView::updateChart(const WifiDetailResultList &all)
{
    // A redraw requested while one is being built is dropped.
    if (m_isProcessingChartData)
        return;
    m_isProcessingChartData = true;
    const QSet<const WifiDetailResult *> selected = selectionOf(m_selectedDetails);
    QSet<QString> labelled;
    QSet<const WifiDetailResult *> notDrawn;
    // Both bands share `labelled` and `notDrawn`, so the labels are pruned and the networks
    // counted across both charts at once.
    drawBandChart(all, selected, SpectrumCurve::kBand24GHz, m_24GChartView, labelled, notDrawn);
    drawBandChart(all, selected, SpectrumCurve::kBand5GHz, m_5GChartView, labelled, notDrawn);
    updateNotDrawnLabel(all, notDrawn);
    // A label whose network is no longer drawn as selected, or whose name would now cover
    // another, must not stay over nothing.
    for (auto it = m_wifiNameLabels.cbegin(); it != m_wifiNameLabels.cend(); ++it)
        if (!labelled.contains(it.key()))
            it.value()->hide();
    m_isProcessingChartData = false;
}

void SpectrumView::drawBandChart(const WifiDetailResultList &all,
                                 const QSet<const WifiDetailResult *> &selected, qint64 band,
                                 LineChartView *chart, QSet<QString> &labelled,
                                 QSet<const WifiDetailResult *> &notDrawn)
{
    auto data = std::make_shared<LineChartData>();
    // A curve that lies off the axis is still added, but its record is counted as not drawn.
    const auto add = [&](const WifiDetailResult &record, bool isSelected) {
        auto curve = curveOf(record, isSelected);
        if (!SpectrumCurve::isOnAxis(band, curve->entries()))
            notDrawn.insert(&record);
        data->dataSets.push_back(std::move(curve));
    };
    for (const auto &record : all)
        if (record && record->wifiDetail()->band == band && !selected.contains(record.get()))
            add(*record, false);
    // Selected networks last, so they lie on top.
    for (const auto &record : std::as_const(m_selectedDetails))
        if (record && record->wifiDetail()->band == band)
            add(*record, true);
    chart->setData(std::move(data));

    // Thousands of selected networks on one channel would bury the chart under their names: a
    // name that would cover one already shown stays hidden, so the networks chosen first keep
    // theirs, and only the names shown get a label.
    QFont font = chart->font();
    // Names are measured in the labels' own font size, so each measured place matches the label's
    // real size.
    font.setPointSizeF(kWifiNameFontSize);
    const QFontMetrics metrics(font);
    QList<QRect> shown;
    // Precedence follows the order of m_selectedDetails. `shown` is per chart, so names on
    // different bands never block each other.
    for (const auto &record : std::as_const(m_selectedDetails)) {
        if (!record || record->wifiDetail()->band != band)
            continue;
        QPointF origin;
        const QRect place = wifiNamePlace(*record, chart, metrics, origin);
        if (std::any_of(shown.cbegin(), shown.cend(),
                        [&place](const QRect &other) { return other.intersects(place); }))
            continue;
        shown.append(place);
        updateWifiNameLabel(*record, place, origin);
        // Labels are keyed by bssid. A selected network that gets no place here is hidden
        // afterwards by updateChart().
        labelled.insert(record->wifiDetail()->bssid);
    }
}

void SpectrumView::updateNotDrawnLabel(const WifiDetailResultList &all,
                                       QSet<const WifiDetailResult *> &notDrawn)
{
    // Neither chart shows another band (6 GHz) or a band not known at all.
    for (const WifiDetailResultList *records : {&all, &std::as_const(m_selectedDetails)})
        for (const auto &record : *records)
            if (record && !chartOfBand(record->wifiDetail()->band))
                notDrawn.insert(record.get());
    // `notDrawn` is a set, so a record found both off the axis and without a chart counts once.
    m_notDrawnLabel->setHidden(notDrawn.isEmpty());
    if (!notDrawn.isEmpty())
        m_notDrawnLabel->setText(
            Localizable::text(QStringLiteral("Charts.Spectrum.NotDrawn")).arg(notDrawn.size()));
}

const SpectrumView::WifiName &SpectrumView::wifiName(const WifiDetail &detail, int chartWidth,
                                                     const QFontMetrics &metrics)
{
    // Painted names stay inside their chart: elided to its width less the label's margins.
    // Measured once per name and chart width: thousands of names each redraw took longer than
    // the charts.
    WifiName &name = m_wifiNames[detail.bssid];
    // Recomputed when the name or the chart width changes. A width of 0 marks an entry that was
    // never measured.
    if (name.ssid != detail.ssid || name.chartWidth != chartWidth || name.width == 0) {
        name.ssid = detail.ssid;
        name.chartWidth = chartWidth;
        // The 60 pixels of margin come off the text and are added back to the label. When the name
        // fits, the label is never wider than the chart.
        name.text = elidedName(detail.ssid, metrics, chartWidth - 60);
        name.width = metrics.horizontalAdvance(name.text) + 60;
    }
    return name;
}

QRect SpectrumView::wifiNamePlace(const WifiDetailResult &record, LineChartView *chart,
                                  const QFontMetrics &metrics, QPointF &origin)
{
    const WifiDetail &detail = *record.wifiDetail();
    const int width = wifiName(detail, chart->width(), metrics).width;
    const int height = kWifiNameLabelHeight;
    // Just above the curve's top, through the chart's own value-to-pixel mapping.
    const double top =
        chart->pixelForValues(0, plottedSignal(record.latestBeacon().rssi())).y() - height - 10;
    double left = 0;
    if (detail.band == SpectrumCurve::kBand24GHz) {
        // On 2.4 GHz the label's left edge starts at the channel's value. On 5 GHz the label is
        // centred on the channel's label slot.
        left = chart->pixelForValues(double(detail.channel), 0).x();
    } else {
        const int slot = SpectrumCurve::labelSlot5GHz(detail.channel);
        left = chart->pixelForValues(slot, 0).x() - width / 2.0;
    }
    origin = QPointF(left, top);
    // Whole inside the chart, whatever the channel or signal.
    const double maxLeft = std::max(chart->width() - width, 0);
    const double maxTop = std::max(chart->height() - height, 0);
    return QRect(int(std::lround(std::clamp(left, 0.0, maxLeft))),
                 int(std::lround(std::clamp(top, 0.0, maxTop))), width, height);
}

QLabel *SpectrumView::makeWifiNameLabel(const WifiDetailResult &record)
{
    const WifiDetail &detail = *record.wifiDetail();
    // The label is a child of its band's chart, so its geometry is in that chart's coordinates.
    LineChartView *chart = chartOfBand(detail.band);
    auto *label = new QLabel(chart);
    // Plain text keeps a network name from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSizeF(kWifiNameFontSize);
    label->setFont(font);
    if (QLabel *old = m_wifiNameLabels.value(detail.bssid))
        old->deleteLater();
    m_wifiNameLabels.insert(detail.bssid, label);
    return label;
}

void SpectrumView::updateWifiNameLabel(const WifiDetailResult &record, const QRect &place,
                                       QPointF origin)
{
    const WifiDetail &detail = *record.wifiDetail();
    QLabel *label = m_wifiNameLabels.value(detail.bssid);
    if (!label)
        label = makeWifiNameLabel(record);
    // wifiNamePlace() runs before this and fills the entry for this bssid. Called without it,
    // operator[] would give an empty name.
    const WifiName &name = m_wifiNames[detail.bssid];
    // Text and palette are set only when they change, so an unchanged label is not updated on
    // every redraw.
    if (label->text() != name.text)
        label->setText(name.text);
    const QColor color = plotColor(displayColor(record, 1.0));
    if (label->palette().color(QPalette::WindowText) != color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    label->setGeometry(place);
    label->show();
    // For 5 GHz names this prints the channel, its label slot as a fraction of the 37 slots, and
    // the unclamped origin.
    if (detail.band == SpectrumCurve::kBand5GHz)
        Console::print(QStringLiteral("%1, %2, (%3, %4)")
                           .arg(detail.channel)
                           .arg(double(SpectrumCurve::labelSlot5GHz(detail.channel)) / 37)
                           .arg(origin.x())
                           .arg(origin.y()));
}

} // namespace Linkpace
