// SPDX-License-Identifier: GPL-3.0-or-later
#include "SignalLine.h"

#include "ChartValues.h"
#include "TimeNameFormatter.h"

#include "Basics/LocalizedText.h"
#include "Charts/LineChartView.h"

namespace Linkpace::SignalLine {

void setupChart(LineChartView *chart, int timeLabels, double gridStep)
{
    chart->setNoDataText(Localizable::text(QStringLiteral("Charts.NoData")));
    chart->setNoDataTextColor(Qt::darkGray);
    ChartAxis &x = chart->xAxis();
    x.setLabelTextColor(Qt::white);
    x.setDrawGridLinesEnabled(false);
    x.setValueFormatter(std::make_shared<TimeNameFormatter>());
    x.setLabelCount(timeLabels);
    // The labels read whole seconds: a finer step would show one time twice, each label off by
    // its fraction (the first seconds of a scan span too little for the label count).
    x.setGranularity(1);
    ChartAxis &y = chart->leftAxis();
    y.setAxisMinimum(0);
    y.setAxisMaximum(100);
    y.setGranularity(gridStep);
    y.setLabelCount(int(100 / gridStep));
    y.setDrawLabelsEnabled(false);
    chart->setHighlightPerTapEnabled(true);
    chart->notifyDataSetChanged();
}

ChartEntry entry(const Beacon &beacon)
{
    return {double(beacon.msecsSinceEpoch()) / 1000, plottedSignal(beacon.rssi())};
}

std::shared_ptr<LineChartDataSet> make(const WifiDetailResult &record, const QColor &color)
{
    // Filled in place: appending one by one costs more than the rest of a redraw.
    QList<ChartEntry> entries(qsizetype(record.beacons().size()));
    ChartEntry *next = entries.data();
    for (const Beacon &beacon : record.beacons())
        *next++ = entry(beacon);
    auto line = std::make_shared<LineChartDataSet>(std::move(entries), record.wifiDetail()->ssid);
    style(*line, color);
    return line;
}

void style(LineChartDataSet &line, const QColor &color)
{
    line.setDrawVerticalHighlightIndicatorEnabled(true);
    line.setMode(LineChartDataSet::Mode::Stepped);
    line.setHighlightEnabled(true);
    line.setDrawHorizontalHighlightIndicatorEnabled(false);
    line.setHighlightLineWidth(1.5);
    line.setDrawFilledEnabled(true);
    line.setLineWidth(2);
    line.setColor(color);
}

} // namespace Linkpace::SignalLine
