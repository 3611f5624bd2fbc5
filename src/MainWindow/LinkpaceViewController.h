// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KnownBSSIDs.h"
#include "Rating/RatingPrompt.h"
#include "Rating/RatingViewController.h"
#include "Tray/WifiStatusViewController.h"
#include "Platform/CoalescedValue.h"
#include "Platform/DesktopNotifications.h"
#include "Platform/QuitWatch.h"
#include "Link/LinkDrain.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string_view>

class QAbstractButton;
class QLabel;

namespace Linkpace {

class HistoryStore;
class InterfaceCounters;
class SpeedTestChart;
class SpinningProgressIndicator;
class UsageReporter;
struct LinkSample;

// The main window's content: the joined link's details and the addresses behind it, the options
// that choose the tray item's texts and switch the suspicious-network warning, the doors to the
// scanner window and the phone-app panel, the rating prompt, the speed-test panel, and what
// closing the window means: the window itself never closes; the application hides or quits, and
// every other close first offers launch at login while that is off. Main thread only.
class LinkpaceViewController final : public QWidget
{
    Q_OBJECT

public:
    // Windows and views that other parts of the program make; a null factory makes nothing.
    struct Factories
    {
        // The scanner window. It signals wifiInspectorClosed() once per confirmed close and
        // refuses close() while its user cancels; this controller owns it until that signal.
        std::function<QWidget *()> inspectorWindow;
        // The banner: made with the controller, owned by it, never put into a window.
        std::function<QWidget *()> adBanner;
        // The phone-app panel, laid over the content on its button.
        std::function<QWidget *()> referiOSView;
    };

    // What the window reads and writes; the application's own in the running program.
    struct Services
    {
        WifiStatusViewController::Services shared;
        UsageReporter *reporter = nullptr;
        // Lays the tray item out anew for the name (absent: "NA").
        std::function<void(const std::optional<QString> &)> setupStatusItem;
        // Whether a panel shows the tray item; without one, closing quits.
        std::function<bool()> trayHostExists;
        Factories factories;
        // Where finished speed tests are stored.
        HistoryStore *history = nullptr;
        // The interface counters that the wait before an upload phase watches.
        std::function<std::unique_ptr<InterfaceCounters>()> linkCounters;
    };

    // The controller from its layout, with the view-did-load steps done; the process stops with
    // a console line when the layout does not load or lacks an outlet.
    static LinkpaceViewController *fromStoryboard(Services services, QWidget *parent = nullptr);
    // The outlets `view` lacks.
    static QStringList missingOutlets(const QWidget *view);

    LinkpaceViewController(Services services, QWidget *parent);
    ~LinkpaceViewController() override;

    QLabel *label(const char *outletName) const;
    QAbstractButton *button(const char *outletName) const;
    // The explorer button's whole title; the button shows it elided to its width.
    QString explorerTitle() const { return m_explorerTitle; }
    // The explorer button's tooltip lists at most this many names and counts the others.
    static constexpr qsizetype kExplorerTipNames = 20;
    RatingViewController *ratingVC() const { return m_ratingVC; }
    QWidget *referiOSVC() const { return m_referiOSVC; }
    QWidget *adBanner() const { return m_adBanner; }
    QWidget *inspectorWindowController() const { return m_inspectorWindowController; }

    void refreshWifiInfo();
    void setupViews();
    // The fixed texts: captions, button titles, box titles.
    void showCaptions();
    void checkPhishingWifiStatus();
    void toggleDisplayRealTimeSpeed();
    void displayWifiStatusBarorNot();
    void refreshWifiDetails();
    void showWiFiInspectorWindow();
    void windowShouldClose();
    // Opens the launch-at-login sheet on the window; `completion` gets whether the autostart
    // entry was written after OK, false on Cancel.
    void showAddLoginSheet(std::function<void(bool)> completion);
    void checkRating();
    void showRatingView();
    void handleRatingResponse(RatingResponse response);
    void showReferiOSView();

    // Asks for the explorer button's title: a scan on the thread pool, one at a time; requests
    // while one runs fold into one more scan after it.
    void updateExplorerButtonTitle();
    void postSuspiciousNetworkWarning(const QByteArray &ssidData, const QString &ssid,
                                      const QString &knownList, const QString &bssid);
    void hideOrQuit();

    // The speed-test panel. A test runs ping, download and upload, each phase started by the
    // result of the one before; a finished test is stored and counted (Settings::testSpeedCounter).
    void startSpeedTestAction();
    void setupChartColors();
    void showPrepareSuccess();
    void enableStartButton();
    // Last latency in ms; 1001 until a ping phase ends.
    int pingResult() const { return m_pingResult; }
    // Last speeds in Mbps, two decimals.
    double downloadResult() const { return m_download.result; }
    double uploadResult() const { return m_upload.result; }

public Q_SLOTS:
    void ssidDidChangeForWiFiInterfaceWithName(const QString &interfaceName);

    // The engine's events, on the main thread (the updates of a transfer phase go straight to
    // a coalescing reporter on the engine's thread).
    void speedTestDidLoadServerList();
    void speedTestDidChooseServers();
    void speedTestDidFailToFindServers();
    void speedTestDidReceiveClientInfo(const QString &address, const QString &provider);
    void speedTestDidFinishPing(int latencyMs);
    void speedTestDidFailPing();
    void speedTestDidStartDownload();
    void speedTestDidFinishDownload(double bytesPerSecond);
    void speedTestDidFailDownload();
    void speedTestDidStartUpload();
    void speedTestDidFinishUpload(double bytesPerSecond);
    void speedTestDidFailUpload();

Q_SIGNALS:
    // An explorer title is shown (or the scan found no interface); for waiting in tests and
    // benchmarks.
    void explorerButtonTitleUpdated();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private Q_SLOTS:
    void handleWifiInspectorClosed();

private:
    QHash<QLabel *, int> m_layoutMinimumWidths;
    // What the panel keeps of one transfer phase: its result, its chart and label, the chart's
    // animation, and the latest update from the engine's thread.
    struct TransferView
    {
        explicit TransferView(std::function<void(double)> storeSpeed)
            : updates(std::move(storeSpeed))
        { }
        double result = 0; // Mbps
        double animationOffset = 0; // x of the next chart point
        QTimer animationTimer;
        SpeedTestChart *chart = nullptr;
        QLabel *label = nullptr;
        QColor colour;
        CoalescedValue updates;
    };

    struct Warning
    {
        QString identifier;
        QByteArray ssidData;
        QString bssid;
        DesktopNotifications::Notification notification;
    };

    void viewDidLoad();
    void viewDidAppear();
    void setupWifiAndSpeedTest();
    void setupAdBanner();
    void requestNotificationPermission();
    void registerNotificationCategories();
    void onNotificationAnswer(const QString &identifier, const QString &action);
    void deliverWarning();
    void showTitleOf(const LinkSample &sample);
    void fillDetails(const LinkSample &sample);
    void checkKnownAccessPoint(const LinkSample &sample);
    void scanForExplorerTitle();
    void setExplorerTitle(const QString &title, const QStringList &names);
    void showElidedExplorerTitle();
    // Lays an overlay (rating prompt, phone-app panel) over the middle of the content.
    void showOverlay(QWidget *overlay);
    void centreOverlay(QWidget *overlay);
    void setText(const char *outletName, const QString &text);
    // A value's column keeps the layout's least width for the usual font, and widens to the
    // value in the font in use (a theme's larger one), so no value is cut.
    void widenToItsText(QLabel *value);

    void prepareSpeedTest();
    void observeSpeedTest();
    void setServerStatus(const char *key);
    // What went wrong with the history, said under the servers' state until it is mended: a
    // history that cannot be read, a test that could not be stored (empty: nothing).
    void setHistoryNotice(std::string_view key);
    SpinningProgressIndicator *serverSpinner() const;
    // The spinner turns while servers are looked for.
    void showLookingForServers(const char *statusKey);
    // The status line says the servers are chosen; the spinner stops and goes.
    void showServersReady();
    // The figures and charts of the last test go; the labels show the layout's dash.
    void clearFigures();
    // A phase failed: the button comes back, the labels keep their texts.
    void speedTestFailed();
    void startTransferPhase(TransferView &phase);
    // The phase's result shown and its chart stopped; false when the phase moved nothing, which
    // ends the test as failed.
    bool finishTransferPhase(TransferView &phase, double bytesPerSecond, qint64 bytesMoved);
    void resetSpeedChart(SpeedTestChart *chart, const QColor &colour);
    void appendChartPoint(TransferView &phase);
    void storeSpeed(double &result, QLabel *label, double bytesPerSecond);
    void showSpeedInLabel(QLabel *label, double bytesPerSecond);

    Services m_services;
    KnownBSSIDs m_knownBSSIDs;
    RatingPrompt m_ratingPrompt;
    QPointer<QWidget> m_adBanner;
    QPointer<QWidget> m_inspectorWindowController;
    QPointer<RatingViewController> m_ratingVC;
    QPointer<QWidget> m_referiOSVC;
    QPointer<QWidget> m_loginSheet;
    bool m_closeRulesApply = false;
    bool m_historyReadPending = false;
    const char *m_serverStatus = "";
    std::string_view m_historyNotice;
    QuitWatch m_quitWatch;
    // A refresh asked for before the sampler's first reading runs when that reading arrives.
    QMetaObject::Connection m_refreshOnFirstSample;
    bool m_scanRunning = false;
    bool m_scanAgain = false;
    QString m_explorerTitle;
    // The warning waits for its trigger; the one shown last is taken back by the next.
    std::optional<Warning> m_pendingWarning;
    std::optional<Warning> m_shownWarning;
    QTimer m_warningTrigger;

    // What the status line tells of the servers: a look under way, ready, or none found.
    enum class ServerSearch { Looking, Ready, NoneFound };
    ServerSearch m_serverSearch = ServerSearch::Looking;
    int m_pingResult = 1001;
    TransferView m_download;
    TransferView m_upload;
    LinkDrain m_linkDrain;
};

} // namespace Linkpace
