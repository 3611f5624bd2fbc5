// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SignalLineCache.h"

#include "Scanner/Records/WifiDetailResultHandler.h"

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace Ui {
class SignalChartView;
}

namespace Linkpace {

class ChartValueLabelView;
class LineChartView;
struct ChartEntry;
struct ChartHighlight;

// Page 1 of the chart pane: the signal of every shown network over the whole time since the
// program started, one stepped line each; selected networks opaque and filled, the others faint.
// Hovering names the nearest sample's value and time of day.
class SignalChartView final : public QWidget
{
    Q_OBJECT

public:
    // The page from its form, set up.
    explicit SignalChartView(QWidget *parent = nullptr);
    ~SignalChartView() override;

    void updateSelectedDetails(const WifiDetailResultList &selected,
                               const WifiDetailResultList &all);
    void updateChart(const WifiDetailResultList &all);
    const std::optional<WifiDetailResultList> &selectedDetails() const { return m_selectedDetails; }
    ChartValueLabelView *labelView() const { return m_labelView; }

    // The pointer, in the page's coordinates.
    void mouseMoved(QPointF point);
    void mouseEntered();
    void mouseExited();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setupViews();
    void chartValueSelected(const ChartEntry &entry, const ChartHighlight &highlight);

    std::unique_ptr<Ui::SignalChartView> m_ui;
    // The form's views that the drawing uses.
    QLabel *m_lblBssid = nullptr;
    QLabel *m_lblWifiName = nullptr;
    QWidget *m_chartBackgroundView = nullptr;
    LineChartView *m_signalChartView = nullptr;
    QLabel *m_timeLabel = nullptr;
    std::optional<WifiDetailResultList> m_selectedDetails;
    bool m_isProcessingChartData = false;
    ChartValueLabelView *m_labelView = nullptr;
    SignalLineCache m_lines;
};

} // namespace Linkpace
