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

    // The name label of each BSSID, made the first time its network is drawn as selected.
    const QHash<QString, QLabel *> &wifiNameLabels() const { return m_wifiNameLabels; }

private:
    void setupViews();
    void setupChart(LineChartView *chart, qint64 band);
    // Adds to `notDrawn` the records whose curve lies off the chart's axis.
    void drawBandChart(const WifiDetailResultList &all, qint64 band, LineChartView *chart,
                       QSet<QString> &labelled, QSet<const WifiDetailResult *> &notDrawn);
    void updateNotDrawnLabel(const WifiDetailResultList &all,
                             QSet<const WifiDetailResult *> &notDrawn);
    QLabel *makeWifiNameLabel(const WifiDetailResult &record);
    void updateWifiNameLabel(const WifiDetailResult &record, bool selected);
    LineChartView *chartOfBand(qint64 band) const;

    std::unique_ptr<Ui::SpectrumView> m_ui;
    // The form's views that the drawing uses.
    LineChartView *m_24GChartView = nullptr;
    LineChartView *m_5GChartView = nullptr;
    QLabel *m_notDrawnLabel = nullptr;
    QHash<QString, QLabel *> m_wifiNameLabels;
    bool m_isProcessingChartData = false;
    WifiDetailResultList m_selectedDetails;
};

} // namespace Linkpace
