// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ChannelChartData.h"
#include "SignalChartData.h"

#include "Scanner/Records/WifiDetailResultHandler.h"

#include <QWidget>

#include <array>
#include <memory>

class QLabel;

namespace Ui {
class NetworkDetailView;
}

namespace Linkpace {

class BarChartView;
class ChartValueLabelView;
class LineChartView;

// Page 0 of the chart pane: the facts of the one selected network and three thumbnails, its
// signal over time and bars of the networks on its channel and of those with its name. Hovering
// a thumbnail names the sample or bar under the pointer.
class NetworkDetailView final : public QWidget
{
    Q_OBJECT

public:
    // The page from its form, set up.
    explicit NetworkDetailView(QWidget *parent = nullptr);
    ~NetworkDetailView() override;

    // Shows the details while exactly one record is selected; otherwise only the no-selection
    // text, the thumbnails keeping their data hidden.
    void updateSelectedDetails(const WifiDetailResultList &selected,
                               const WifiDetailResultList &all);

    const std::shared_ptr<WifiDetailResult> &selectedDetail() const { return m_selectedDetail; }
    const QList<SignalChartData> &signalDataSet() const { return m_signalDataSet; }
    const QList<ChannelChartData> &channelDataSet() const { return m_channelDataSet; }
    const QList<ChannelChartData> &apDataSet() const { return m_apDataSet; }
    // Made on the first pointer movement.
    ChartValueLabelView *labelView() const { return m_labelView; }

    // The pointer, in the page's coordinates.
    void mouseMoved(QPointF point);
    void mouseEntered(QPointF point);
    void mouseExited();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setupViews();
    void fitValuesToFont();
    void setupSignalThumbChart();
    void setupBarThumbChart(BarChartView *chart);
    void showDetail(bool show);
    void updateDetailLabels();
    void updateSignalThumbChart();
    void updateChannelThumbChart(const WifiDetailResultList &all);
    void updateApThumbChart(const WifiDetailResultList &all);
    // Bars for `records` in their order; each bar named `ssid` when given, else its own name.
    void updateBarThumbChart(BarChartView *chart, QList<ChannelChartData> &dataSet,
                             const WifiDetailResultList &records, const QString &caption,
                             const std::optional<QString> &ssid);
    QRectF frameInPage(const QWidget *chart) const;
    // The signal thumbnail's hover; false when no sample is found (the move stops there).
    bool hoverSignal(QPointF point);
    // A bar thumbnail's hover; false when the move stops there.
    bool hoverBars(BarChartView *chart, const QList<ChannelChartData> &dataSet, QLabel *label,
                   bool showBssid, QPointF point);

    std::unique_ptr<Ui::NetworkDetailView> m_ui;
    std::array<QLabel *, 14> m_valueLabels {};

    std::shared_ptr<WifiDetailResult> m_selectedDetail;
    bool m_isProcessingChartData = false;
    QList<SignalChartData> m_signalDataSet;
    QList<ChannelChartData> m_channelDataSet;
    QList<ChannelChartData> m_apDataSet;
    ChartValueLabelView *m_labelView = nullptr;
};

} // namespace Linkpace
