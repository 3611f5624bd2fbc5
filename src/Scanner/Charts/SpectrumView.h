// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scanner/Records/WifiDetailResultHandler.h"

#include <QHash>
#include <QWidget>

#include <memory>

class QLabel;

namespace Ui {
class SpectrumView;
}

namespace Linkpace {

class LineChartView;

// Page 2 of the chart pane: channel occupancy on 2.4 GHz and 5 GHz. Every shown network is a
// trapezoid over its channels, as high as its latest signal, outlined in its colour; selected
// networks lie on top, filled, with their name floating just above their curve. A caption counts
// the networks that neither chart can show.
class SpectrumView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWifiNameLabelHeight = 30;

    // The page from its form, set up.
    explicit SpectrumView(QWidget *parent = nullptr);
    ~SpectrumView() override;

    const WifiDetailResultList &selectedDetails() const { return m_selectedDetails; }
    void setSelectedDetails(const WifiDetailResultList &selected) { m_selectedDetails = selected; }
    // Redraws both charts from the shown records and the selection.
    void updateChart(const WifiDetailResultList &all);

    // The name label of each BSSID, made the first time its network's name is shown (a selected
    // network whose name would cover one shown before it gets none).
    const QHash<QString, QLabel *> &wifiNameLabels() const { return m_wifiNameLabels; }

private:
    // A network's name as its label shows it, measured.
    struct WifiName
    {
        QString ssid;
        int chartWidth = 0;
        QString text;
        int width = 0;
    };
    static constexpr double kWifiNameFontSize = 18;

    void setupViews();
    void setupChart(LineChartView *chart, qint64 band);
    // Adds to `notDrawn` the records whose curve lies off the chart's axis, and to `labelled` the
    // BSSIDs whose name is shown.
    void drawBandChart(const WifiDetailResultList &all,
                       const QSet<const WifiDetailResult *> &selected, qint64 band,
                       LineChartView *chart, QSet<QString> &labelled,
                       QSet<const WifiDetailResult *> &notDrawn);
    void updateNotDrawnLabel(const WifiDetailResultList &all,
                             QSet<const WifiDetailResult *> &notDrawn);
    const WifiName &wifiName(const WifiDetail &detail, int chartWidth, const QFontMetrics &metrics);
    // Where the record's name stands on its chart, kept whole inside it; `origin` is where the
    // placing formula puts it before that.
    QRect wifiNamePlace(const WifiDetailResult &record, LineChartView *chart,
                        const QFontMetrics &metrics, QPointF &origin);
    QLabel *makeWifiNameLabel(const WifiDetailResult &record);
    // Shows the record's name at `place`, making its label if it has none yet.
    void updateWifiNameLabel(const WifiDetailResult &record, const QRect &place, QPointF origin);
    LineChartView *chartOfBand(qint64 band) const;

    std::unique_ptr<Ui::SpectrumView> m_ui;
    // The form's views that the drawing uses.
    LineChartView *m_24GChartView = nullptr;
    LineChartView *m_5GChartView = nullptr;
    QLabel *m_notDrawnLabel = nullptr;
    QHash<QString, QLabel *> m_wifiNameLabels;
    QHash<QString, WifiName> m_wifiNames;
    bool m_isProcessingChartData = false;
    WifiDetailResultList m_selectedDetails;
};

} // namespace Linkpace
