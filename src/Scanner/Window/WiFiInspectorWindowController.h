// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Scanner/Table/WifiListViewController.h"
#include "Scanner/Records/WifiDiscoveryDelegate.h"
#include "Scanner/Records/WifiFilterListViewDelegate.h"
#include "Platform/QuitWatch.h"

#include <QMainWindow>
#include <QPointer>

class QAbstractButton;
class QAction;
class QFrame;
class QLabel;
class QProgressBar;

namespace Linkpace {

class ChartViewController;
class ConfirmAlert;
class HorizontalSplitViewController;
class LayoutLoader;
class UsageReporter;
class VerticalSplitViewController;
class WifiClient;
class WifiDetailResultHandler;
class WifiDiscovery;
class WifiFilterListViewController;

// The scanner window: a header with the joined network, start and stop in its toolbar, and the
// grouping sidebar, the network table and the chart pane in two split views. It hands every
// merged batch to the table and the sidebar, and the table's rows and the sidebar's choice to the
// chart pane. Closing it once records exist asks first; a confirmed close posts
// "WifiInspectorClosed" (whoever holds the window frees it then) and stops scanning. Quitting
// the application never asks. Main thread only.
class WiFiInspectorWindowController final : public QMainWindow,
                                            public WifiDiscoveryDelegate,
                                            public WifiListViewDelegate,
                                            public WifiFilterListViewDelegate
{
    Q_OBJECT

public:
    struct Services
    {
        WifiClient *client = nullptr;
        WifiDiscovery *discover = nullptr;
        WifiDetailResultHandler *resultHandler = nullptr;
        UsageReporter *reporter = nullptr;

        // The shared instances; the scanner is made here on first use.
        static Services standard();
    };

    // The window from layout "Inspector", its panes made by `loader`, loaded (windowDidLoad);
    // nullptr and a console line when the layout does not load or lacks an outlet.
    static WiFiInspectorWindowController *create(Services services, const LayoutLoader &loader,
                                                 QWidget *parent = nullptr);
    // Lets `loader` make the three panes over the table's services.
    static void registerPanes(LayoutLoader &loader, const WifiListViewController::Services &table);

    ~WiFiInspectorWindowController() override;

    QLabel *scanStateLabel() const { return m_scanStateLabel; }
    QLabel *currentWifiLabel() const { return m_currentWifiLabel; }
    QLabel *lockImageView() const { return m_lockImageView; }
    QFrame *rateBox() const { return m_rateBox; }
    QFrame *modeBox() const { return m_modeBox; }
    QFrame *channelWidthBox() const { return m_channelWidthBox; }
    QFrame *channelBox() const { return m_channelBox; }
    QLabel *rateLabel() const { return m_rateLabel; }
    QLabel *modeLabel() const { return m_modeLabel; }
    QLabel *widthLabel() const { return m_widthLabel; }
    QLabel *channelLabel() const { return m_channelLabel; }
    // The two toggles of the panel switch: 0 the sidebar, 1 the chart pane.
    QAbstractButton *panelSwitchSegment(int segment) const;
    QAction *startBarItem() const { return m_startBarItem; }
    QAction *stopBtnItem() const { return m_stopBtnItem; }
    QProgressBar *indicatorProgress() const { return m_indicatorProgress; }

    HorizontalSplitViewController *horizontalSplitViewController() const
    {
        return m_horizontalSplitViewController;
    }
    VerticalSplitViewController *verticalSplitViewController() const
    {
        return m_verticalSplitViewController;
    }
    WifiListViewController *wifiListVC() const { return m_wifiListVC; }
    WifiFilterListViewController *wifiFilterListVC() const { return m_wifiFilterListVC; }
    ChartViewController *chartVC() const { return m_chartVC; }
    // The joined network's name in full; the header shows it elided to its width.
    QString currentWifiName() const { return m_currentWifiName; }

    void panelSwitchAction(int segment);
    void startWifiScan();
    void stopWifiScan();
    void setScanning(bool on);
    void refreshCurrentNetwork();

    void wifiDiscoveryDidUpdate(const WifiDetailBatch &batch) override;
    void wifiDiscoveryScanStateChanged(bool scanning) override;
    void wifiDiscoveryDidFail() override;
    void wifiListDidChange(const WifiDetailResultList &selected,
                           const WifiDetailResultList &shown) override;
    void filterListDidSelect(const FilterListItemPtr &item) override;

public Q_SLOTS:
    void ssidDidChangeForWiFiInterfaceWithName(const QString &interfaceName);

Q_SIGNALS:
    // The header was rewritten from the current interface (for waiting in tests).
    void currentNetworkRefreshed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void drawToolbarIcons();
    explicit WiFiInspectorWindowController(Services services, QWidget *parent);
    bool takeOutlets();
    void windowDidLoad();
    // Asks before the user's close; false while the window is to stay.
    bool windowShouldClose();
    void showScanState();
    void showCurrentWifiName();

    Services m_services;

    QLabel *m_scanStateLabel = nullptr;
    QLabel *m_currentWifiLabel = nullptr;
    QLabel *m_lockImageView = nullptr;
    QFrame *m_rateBox = nullptr;
    QFrame *m_modeBox = nullptr;
    QFrame *m_channelWidthBox = nullptr;
    QFrame *m_channelBox = nullptr;
    QLabel *m_rateLabel = nullptr;
    QLabel *m_modeLabel = nullptr;
    QLabel *m_widthLabel = nullptr;
    QLabel *m_channelLabel = nullptr;
    QWidget *m_panelSwitch = nullptr;
    QAction *m_startBarItem = nullptr;
    QAction *m_stopBtnItem = nullptr;
    QProgressBar *m_indicatorProgress = nullptr;

    HorizontalSplitViewController *m_horizontalSplitViewController = nullptr;
    VerticalSplitViewController *m_verticalSplitViewController = nullptr;
    WifiListViewController *m_wifiListVC = nullptr;
    WifiFilterListViewController *m_wifiFilterListVC = nullptr;
    ChartViewController *m_chartVC = nullptr;

    QString m_currentWifiName;
    bool m_scanning = false;
    // The scanner found no interface, or the radio off, since the last batch.
    bool m_scanFailed = false;
    QPointer<ConfirmAlert> m_closeAlert;
    bool m_closeConfirmed = false;
    QuitWatch m_quitWatch;
};

} // namespace Linkpace
