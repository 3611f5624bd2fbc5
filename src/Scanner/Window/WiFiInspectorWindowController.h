// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/QuitWatch.h"
#include "Scanner/Records/FilterListItem.h"
#include "Scanner/Records/WifiDiscovery.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QAbstractButton;
class QAction;
class QFrame;
class QLabel;
class QProgressBar;

namespace Ui {
class WiFiInspectorWindowController;
}

namespace Linkpace {

class ChartViewController;
class ConfirmAlert;
class HorizontalSplitViewController;
class UsageReporter;
class UserDefaults;
class VerticalSplitViewController;
class WifiClient;
class WifiDetailResultHandler;
class WifiFilterListViewController;
class WifiListViewController;

// The scanner window: a header with the joined network, start and stop in its toolbar, and the
// grouping sidebar, the network table and the chart pane in two split views. It hands every
// merged batch to the table and the sidebar, and the sidebar's choice to the table; the chart
// pane hears the table and the sidebar itself. Closing it once records exist asks first; a
// confirmed close says so (wifiInspectorClosed: whoever holds the window frees it then) and stops
// scanning. Quitting the application never asks. The keyboard reaches it all: Tab starts at the
// toolbar, the Refresh keys start a scan and with Shift stop it, Escape and Ctrl+W close by the
// same rule. Main thread only.
class WiFiInspectorWindowController final : public QMainWindow
{
    Q_OBJECT

public:
    struct Services
    {
        WifiClient *client = nullptr;
        WifiDiscovery *discover = nullptr;
        WifiDetailResultHandler *resultHandler = nullptr;
        UsageReporter *reporter = nullptr;
        UserDefaults *defaults = nullptr; // the table's column settings

        // The shared instances; the scanner is made here on first use.
        static Services standard();
    };

    // The window from its form "Inspector" with its panes, loaded (windowDidLoad).
    explicit WiFiInspectorWindowController(Services services, QWidget *parent = nullptr);
    ~WiFiInspectorWindowController() override;

    QLabel *scanStateLabel() const;
    QLabel *currentWifiLabel() const;
    QLabel *lockImageView() const;
    QFrame *rateBox() const;
    QFrame *modeBox() const;
    QFrame *channelWidthBox() const;
    QFrame *channelBox() const;
    QLabel *rateLabel() const;
    QLabel *modeLabel() const;
    QLabel *widthLabel() const;
    QLabel *channelLabel() const;
    // The two toggles of the panel switch: 0 the sidebar, 1 the chart pane.
    QAbstractButton *panelSwitchSegment(int segment) const;
    QAction *startBarItem() const;
    QAction *stopBtnItem() const;
    QProgressBar *indicatorProgress() const;

    HorizontalSplitViewController *horizontalSplitViewController() const;
    VerticalSplitViewController *verticalSplitViewController() const;
    WifiListViewController *wifiListVC() const;
    WifiFilterListViewController *wifiFilterListVC() const;
    ChartViewController *chartVC() const;
    // The joined network's name in full; the header shows it elided to its width.
    QString currentWifiName() const { return m_currentWifiName; }

    void panelSwitchAction(int segment);
    void startWifiScan();
    void stopWifiScan();
    void setScanning(bool on);
    void refreshCurrentNetwork();

public Q_SLOTS:
    void wifiDiscoveryDidUpdate(const Linkpace::WifiDetailBatch &batch);
    void wifiDiscoveryScanStateChanged(bool scanning);
    void wifiDiscoveryDidFail();
    // Narrows the table to the chosen value's records (all rows for nullptr).
    void filterListDidSelect(const Linkpace::FilterListItemPtr &item);
    void ssidDidChangeForWiFiInterfaceWithName(const QString &interfaceName);

Q_SIGNALS:
    // The header was rewritten from the current interface (for waiting in tests).
    void currentNetworkRefreshed();
    // The user confirmed the close, while scanning still runs; the window is no longer wanted.
    void wifiInspectorClosed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setupKeyboard();
    QWidget *toolbarButton(QAction *item) const;
    void drawToolbarIcons();
    void windowDidLoad();
    // Asks before the user's close; false while the window is to stay.
    bool windowShouldClose();
    void showScanState();
    // Start enabled, Stop disabled, the busy indicator gone.
    void showIdle();
    void showCurrentWifiName();

    Services m_services;
    std::unique_ptr<Ui::WiFiInspectorWindowController> m_ui;

    QString m_currentWifiName;
    bool m_scanning = false;
    // The scanner found no interface, or the radio off, since the last batch.
    bool m_scanFailed = false;
    QPointer<ConfirmAlert> m_closeAlert;
    bool m_closeConfirmed = false;
    QuitWatch m_quitWatch;
};

} // namespace Linkpace
