// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartViewController.h"
#include "ui_ChartViewController.h"

#include "Basics/LocalizedText.h"
#include "Platform/Console.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStackedWidget>

namespace Linkpace {

namespace {
// The dynamic property on each page button that holds the index of the page it shows.
constexpr const char *kTag = "tag";
// The number of stacked pages and of page buttons, indexed 0 to 2.
constexpr int kPageCount = 3;
} // namespace

ChartViewController::ChartViewController(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::ChartViewController>())
{
    m_ui->setupUi(this);
    // The order matters: a button's index here is its page's index in the stack, and `setupTabs`
    // stores it as the button's tag.
    m_pageButtons = {m_ui->btnNetowrkDetails, m_ui->btnSignal, m_ui->btnSpectrum};
    setupTabs();
}

ChartViewController::~ChartViewController()
{
    Console::print(QStringLiteral("charts deinit"));
}

SegmentedControl *ChartViewController::tabSegement() const
{
    return m_ui->tabSegement;
}

QStackedWidget *ChartViewController::chartsTabView() const
{
    return m_ui->chartsTabView;
}

QLabel *ChartViewController::bottomLabel() const
{
    return m_ui->bottomLabel;
}

NetworkDetailView *ChartViewController::networkDetailView() const
{
    return m_ui->networkDetailView;
}

SignalChartView *ChartViewController::signalChartView() const
{
    return m_ui->signalChartView;
}

SpectrumView *ChartViewController::spectrumView() const
{
    return m_ui->spectrumView;
}

void ChartViewController::setupTabs()
{
    for (int page = 0; page < kPageCount; ++page) {
        QAbstractButton *button = m_pageButtons[size_t(page)];
        button->setProperty(kTag, page);
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { onClickTabSelectButton(button); });
    }
    // The segments cover only pages 1 and 2: segment s shows page s + 1. The details page, page 0,
    // is reached only by its button.
    m_ui->tabSegement->setSegmentCount(2);
    m_ui->tabSegement->setLabel(Localizable::text(QStringLiteral("Charts.SignalStrength.Title")),
                                0);
    m_ui->tabSegement->setLabel(Localizable::text(QStringLiteral("Charts.Spectrum.Title")), 1);
    connect(m_ui->tabSegement, &SegmentedControl::activated, this,
            &ChartViewController::tabSegementAction);
    m_ui->tabSegement->setSelectedSegment(0);
    // The pane starts on the signal page with segment 0 and the signal button on, set directly
    // rather than through `showPage`, so nothing is drawn before data arrives. Page 1 is not
    // marked launched, so the first `showPage(1)` redraws it.
    m_ui->chartsTabView->setCurrentIndex(1);
    m_pageButtons[1]->setChecked(true);
}

void ChartViewController::tabSegementAction()
{
    showPage(m_ui->tabSegement->selectedSegment() + 1);
}

void ChartViewController::onClickTabSelectButton(QObject *sender)
{
    auto *clicked = qobject_cast<QAbstractButton *>(sender);
    if (!clicked)
        return;
    bool known = false;
    const int tag = clicked->property(kTag).toInt(&known);
    // A sender without an integer tag, or with one outside 0 to 2, is ignored, so `showPage` only
    // receives indexes the stack has.
    if (!known || tag < 0 || tag >= kPageCount)
        return;
    showPage(tag);
}

void ChartViewController::showPage(int page)
{
    m_ui->chartsTabView->setCurrentIndex(page);
    // The details button and the segments are one row of tabs: the one of the page shown is on,
    // all others off, however the page was chosen.
    for (int button = 0; button < kPageCount; ++button)
        m_pageButtons[size_t(button)]->setChecked(button == page);
    // The page index minus one gives the segment; for the details page this passes -1.
    m_ui->tabSegement->setSelectedSegment(page - 1);
    // A page is drawn on its first showing, and again when lists came while it was hidden.
    if (m_tabIsLaunched.value(page) && m_drawnReload.value(page) == m_reloads)
        return;
    // Example: after three reloads, a page last drawn at reload 2 is stale and is redrawn even if
    // already launched.
    redraw();
    m_tabIsLaunched.insert(page, true);
}

void ChartViewController::reloadChartData(const WifiDetailResultList &selected,
                                          const WifiDetailResultList &all)
{
    m_lastSelectedDetails = selected;
    m_lastDetails = all;
    // The counter is bumped before `redraw`, so the visible page records the new count. Hidden
    // pages keep older counts and are redrawn when shown.
    ++m_reloads;
    redraw();
}

void ChartViewController::redraw()
{
    // Before the first reload both lists are empty.
    const WifiDetailResultList selected = m_lastSelectedDetails.value_or(WifiDetailResultList());
    const WifiDetailResultList all = m_lastDetails.value_or(WifiDetailResultList());
    // `total` counts every record the handler holds; `shown` counts the table's rows. Example: 50
    // shown of 200 gives a share of 25.
    const qsizetype total = m_resultHandler->results().size();
    const qsizetype shown = all.size();
    // With nothing gathered the share is 0 ÷ 0: shown as 0.
    const double share = total > 0 ? double(shown) / double(total) * 100 : 0.0;
    m_ui->bottomLabel->setText(Localizable::recordSummary(total, shown, share));

    // With no current page (-1) only the summary line is updated and no drawn count is recorded.
    const int page = m_ui->chartsTabView->currentIndex();
    switch (page) {
    case -1:
        return;
    case 0:
        m_ui->networkDetailView->updateSelectedDetails(selected, all);
        break;
    case 1:
        m_ui->signalChartView->updateSelectedDetails(selected, all);
        break;
    case 2:
        // The spectrum page takes the selection first, then draws from the full list.
        m_ui->spectrumView->setSelectedDetails(selected);
        m_ui->spectrumView->updateChart(all);
        break;
    default:
        qFatal("Unknown selection index!");
    }
    // Records which reload this page drew, for the stale check in `showPage`.
    m_drawnReload.insert(page, m_reloads);
}

} // namespace Linkpace
