// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartViewController.h"

#include "ChartLayouts.h"
#include "NetworkDetailView.h"
#include "SegmentedControl.h"
#include "SignalChartView.h"
#include "SpectrumView.h"

#include "Basics/LocalizedText.h"
#include "Platform/Console.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStackedWidget>

namespace Linkpace {

namespace {
constexpr const char *kTag = "tag";
constexpr int kPageCount = 3;
} // namespace

ChartViewController *ChartViewController::create(QWidget *parent, WifiDetailResultHandler &handler)
{
    const QString layout = QStringLiteral("ChartViewController");
    ChartViewController *pane = loadChartView<ChartViewController>(parent);
    if (!pane) {
        Console::print(QStringLiteral("The layout %1 does not load.").arg(layout));
        return nullptr;
    }
    pane->m_resultHandler = &handler;
    pane->m_pageButtons = {pane->findChild<QAbstractButton *>(QStringLiteral("btnNetowrkDetails")),
                           pane->findChild<QAbstractButton *>(QStringLiteral("btnSignal")),
                           pane->findChild<QAbstractButton *>(QStringLiteral("btnSpectrum"))};
    pane->m_tabSegement = pane->findChild<SegmentedControl *>(QStringLiteral("tabSegement"));
    pane->m_chartsTabView = pane->findChild<QStackedWidget *>(QStringLiteral("chartsTabView"));
    pane->m_bottomLabel = pane->findChild<QLabel *>(QStringLiteral("bottomLabel"));
    pane->m_networkDetailView =
        pane->findChild<NetworkDetailView *>(QStringLiteral("networkDetailView"));
    pane->m_signalChartView = pane->findChild<SignalChartView *>(QStringLiteral("signalChartView"));
    pane->m_spectrumView = pane->findChild<SpectrumView *>(QStringLiteral("spectrumView"));
    const bool complete =
        hasOutlets(pane, layout,
                   {"btnNetowrkDetails", "btnSignal", "btnSpectrum", "tabSegement", "chartsTabView",
                    "bottomLabel", "networkDetailView", "signalChartView", "spectrumView"});
    if (!complete || !pane->m_pageButtons[0] || !pane->m_pageButtons[1] || !pane->m_pageButtons[2]
        || !pane->m_tabSegement || !pane->m_chartsTabView || !pane->m_bottomLabel
        || !pane->m_networkDetailView || !pane->m_signalChartView || !pane->m_spectrumView
        || pane->m_chartsTabView->count() != kPageCount) {
        Console::print(QStringLiteral("The layout %1 lacks one of its pages.").arg(layout));
        delete pane;
        return nullptr;
    }
    pane->setupTabs();
    return pane;
}

void ChartViewController::registerWith(LayoutLoader &loader)
{
    registerChartViews(loader);
    loader.registerClass(QStringLiteral("ChartViewController"), [](QWidget *parent) -> QWidget * {
        if (ChartViewController *pane = create(parent))
            return pane;
        return new QWidget(parent);
    });
}

ChartViewController::ChartViewController(QWidget *parent) : QWidget(parent) { }

ChartViewController::~ChartViewController()
{
    Console::print(QStringLiteral("charts deinit"));
}

void ChartViewController::setupTabs()
{
    for (int page = 0; page < kPageCount; ++page) {
        QAbstractButton *button = m_pageButtons[size_t(page)];
        button->setProperty(kTag, page);
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { onClickTabSelectButton(button); });
    }
    m_tabSegement->setSegmentCount(2);
    m_tabSegement->setLabel(Localizable::text(QStringLiteral("Charts.SignalStrength.Title")), 0);
    m_tabSegement->setLabel(Localizable::text(QStringLiteral("Charts.Spectrum.Title")), 1);
    connect(m_tabSegement, &SegmentedControl::activated, this,
            &ChartViewController::tabSegementAction);
    m_tabSegement->setSelectedSegment(0);
    m_chartsTabView->setCurrentIndex(1);
    m_pageButtons[1]->setChecked(true);
}

void ChartViewController::tabSegementAction()
{
    showPage(m_tabSegement->selectedSegment() + 1);
}

void ChartViewController::onClickTabSelectButton(QObject *sender)
{
    auto *clicked = qobject_cast<QAbstractButton *>(sender);
    if (!clicked)
        return;
    bool known = false;
    const int tag = clicked->property(kTag).toInt(&known);
    if (!known || tag < 0 || tag >= kPageCount)
        return;
    showPage(tag);
}

void ChartViewController::showPage(int page)
{
    m_chartsTabView->setCurrentIndex(page);
    // The details button and the segments are one row of tabs: the one of the page shown is on,
    // all others off, however the page was chosen.
    for (int button = 0; button < kPageCount; ++button)
        m_pageButtons[size_t(button)]->setChecked(button == page);
    m_tabSegement->setSelectedSegment(page - 1);
    // A page is drawn on its first showing, and again when lists came while it was hidden.
    if (m_tabIsLaunched.value(page) && m_drawnReload.value(page) == m_reloads)
        return;
    redraw();
    m_tabIsLaunched.insert(page, true);
}

void ChartViewController::reloadChartData(const WifiDetailResultList &selected,
                                          const WifiDetailResultList &all)
{
    m_lastSelectedDetails = selected;
    m_lastDetails = all;
    ++m_reloads;
    redraw();
}

void ChartViewController::redraw()
{
    const WifiDetailResultList selected = m_lastSelectedDetails.value_or(WifiDetailResultList());
    const WifiDetailResultList all = m_lastDetails.value_or(WifiDetailResultList());
    const qsizetype total = m_resultHandler->results().size();
    const qsizetype shown = all.size();
    // With nothing gathered the share is 0 ÷ 0: shown as 0.
    const double share = total > 0 ? double(shown) / double(total) * 100 : 0.0;
    m_bottomLabel->setText(Localizable::recordSummary(total, shown, share));

    const int page = m_chartsTabView->currentIndex();
    switch (page) {
    case -1:
        return;
    case 0:
        m_networkDetailView->updateSelectedDetails(selected, all);
        break;
    case 1:
        m_signalChartView->updateSelectedDetails(selected, all);
        break;
    case 2:
        m_spectrumView->setSelectedDetails(selected);
        m_spectrumView->updateChart(all);
        break;
    default:
        qFatal("Unknown selection index!");
    }
    m_drawnReload.insert(page, m_reloads);
}

} // namespace Linkpace
