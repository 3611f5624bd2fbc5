// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scanner/Records/WifiDetailResultHandler.h"

#include <QHash>
#include <QWidget>

#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QStackedWidget;

namespace Ui {
class ChartViewController;
}

namespace Linkpace {

class NetworkDetailView;
class SegmentedControl;
class SignalChartView;
class SpectrumView;

// The scanner window's chart pane: three pages (the selected network's details, the signal over
// time, the channel spectrum) behind three page buttons and a two-segment control, and a summary
// line that counts the records. Its input is reloadChartData, which redraws the visible page; a
// page switched to is redrawn when it has not yet shown the latest lists.
class ChartViewController final : public QWidget
{
    Q_OBJECT

public:
    // The pane from its form, set up, counting the records of the shared handler.
    explicit ChartViewController(QWidget *parent = nullptr);
    ~ChartViewController() override;

    // The records the summary line counts.
    void setResultHandler(WifiDetailResultHandler &handler) { m_resultHandler = &handler; }

    QAbstractButton *btnNetowrkDetails() const { return m_pageButtons[0]; }
    QAbstractButton *btnSignal() const { return m_pageButtons[1]; }
    QAbstractButton *btnSpectrum() const { return m_pageButtons[2]; }
    SegmentedControl *tabSegement() const;
    QStackedWidget *chartsTabView() const;
    QLabel *bottomLabel() const;
    NetworkDetailView *networkDetailView() const;
    SignalChartView *signalChartView() const;
    SpectrumView *spectrumView() const;

    // The shown and the selected records of the last reloadChartData; absent before the first.
    const std::optional<WifiDetailResultList> &lastDetails() const { return m_lastDetails; }
    const std::optional<WifiDetailResultList> &lastSelectedDetails() const
    {
        return m_lastSelectedDetails;
    }
    // Pages already redrawn on being switched to.
    const QHash<int, bool> &tabIsLaunched() const { return m_tabIsLaunched; }

    // `selected`: the table's selection; `all`: the rows it shows. Redraws the visible page.
    void reloadChartData(const Linkpace::WifiDetailResultList &selected,
                         const Linkpace::WifiDetailResultList &all);

    // The actions of the segmented control and of the page buttons (their tag names the page).
    void tabSegementAction();
    void onClickTabSelectButton(QObject *sender);

private:
    void setupTabs();
    void showPage(int page);
    void redraw();

    std::unique_ptr<Ui::ChartViewController> m_ui;
    WifiDetailResultHandler *m_resultHandler = &WifiDetailResultHandler::shared();
    std::array<QAbstractButton *, 3> m_pageButtons {}; // by the page each shows
    std::optional<WifiDetailResultList> m_lastDetails;
    std::optional<WifiDetailResultList> m_lastSelectedDetails;
    QHash<int, bool> m_tabIsLaunched;
    // Which lists each page last drew: a page drawn before the latest reloadChartData is stale.
    quint64 m_reloads = 0;
    QHash<int, quint64> m_drawnReload;
};

} // namespace Linkpace
