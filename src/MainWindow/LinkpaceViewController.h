// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/QuitWatch.h"
#include "Rating/RatingPrompt.h"
#include "Rating/RatingViewController.h"
#include "Tray/WifiStatusViewController.h"
#include "ValueColumnWidths.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace Ui {
class LinkpaceViewController;
}

namespace Linkpace {

class ExplorerButtonTitle;
class HistoryStore;
class InterfaceCounters;
class SpeedTestPanel;
class SuspiciousNetworkWarning;
class UsageReporter;
struct LinkSample;

// The main window's content: the joined link's details and the addresses behind it, the options
// that choose the tray item's texts and switch the suspicious-network warning, the doors to the
// scanner window and the phone-app panel, the rating prompt, and what closing the window means:
// the window itself never closes; the application hides or quits, and every other close first
// offers launch at login while that is off. The speed-test panel, the warning and the explorer
// button's title are parts of their own. Main thread only.
class LinkpaceViewController final : public QWidget
{
    Q_OBJECT

public:
    // Windows and views that other parts of the program make; a null factory makes nothing.
    struct Factories
    {
        // The scanner window, which calls `closed` once per confirmed close and refuses close()
        // while its user cancels; this controller owns it until then.
        std::function<QWidget *(std::function<void()> closed)> inspectorWindow;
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

    // The controller with its form and the view-did-load steps done.
    static LinkpaceViewController *fromStoryboard(Services services, QWidget *parent = nullptr);

    LinkpaceViewController(Services services, QWidget *parent);
    ~LinkpaceViewController() override;

    SpeedTestPanel *speedTestPanel() const;
    // The explorer button's whole title; the button shows it elided to its width.
    QString explorerTitle() const;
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
    // Asks for the explorer button's title anew (see ExplorerButtonTitle).
    void updateExplorerButtonTitle();
    void hideOrQuit();

public Q_SLOTS:
    // The engine's client information: the public address.
    void speedTestDidReceiveClientInfo(const QString &address, const QString &provider);

Q_SIGNALS:
    // An explorer title is shown (or the scan found no interface); for waiting in tests and
    // benchmarks.
    void explorerButtonTitleUpdated();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void viewDidLoad();
    void handleWifiInspectorClosed();
    void viewDidAppear();
    void setupWifiAndSpeedTest();
    void setupAdBanner();
    void requestNotificationPermission();
    void showTitleOf(const LinkSample &sample);
    void fillDetails(const LinkSample &sample);
    // Lays an overlay (rating prompt, phone-app panel) over the middle of the content.
    void showOverlay(QWidget *overlay);
    void centreOverlay(QWidget *overlay);

    std::unique_ptr<Ui::LinkpaceViewController> m_ui;
    Services m_services;
    ValueColumnWidths m_widths;
    SuspiciousNetworkWarning *m_warning;
    ExplorerButtonTitle *m_explorer;
    RatingPrompt m_ratingPrompt;
    QPointer<QWidget> m_adBanner;
    QPointer<QWidget> m_inspectorWindowController;
    QPointer<RatingViewController> m_ratingVC;
    QPointer<QWidget> m_referiOSVC;
    QPointer<QWidget> m_loginSheet;
    bool m_closeRulesApply = false;
    QuitWatch m_quitWatch;
    // A refresh asked for before the sampler's first reading runs when that reading arrives.
    QMetaObject::Connection m_refreshOnFirstSample;
};

} // namespace Linkpace
