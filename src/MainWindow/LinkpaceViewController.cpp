// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkpaceViewController.h"
#include "ui_LinkpaceViewController.h"

#include "ExplorerButtonTitle.h"
#include "LiteralTitles.h"
#include "SpeedTestPanel.h"
#include "SuspiciousNetworkWarning.h"

#include "Rating/RatingViewController.h"
#include "Tray/LinkAddresses.h"
#include "Tray/LinkDetailTexts.h"

#include "Basics/LocalizedText.h"
#include "Basics/OutsideText.h"
#include "Basics/Saturating.h"
#include "Link/LinkSampler.h"
#include "Link/NetworkInfo.h"
#include "Platform/AutoLogin.h"
#include "Platform/Dispatch.h"
#include "Platform/Settings.h"
#include "Platform/UsageReporter.h"
#include "Widgets/ApplicationWindows.h"
#include "Widgets/ConfirmAlert.h"
#include "Widgets/DesktopKeys.h"
#include "Widgets/SelectableOnPointer.h"
#include "Wifi/WifiClient.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace Linkpace {

namespace {

// The wait between asking the sampler for a reading and filling the details, and also how long the
// Refresh button stays disabled.
constexpr int kRefreshDelayMs = 1000;

QString text(const char *key)
{
    return Localizable::text(QString::fromLatin1(key));
}

} // namespace

// Callers get a controller whose connections and captions are already in place before it is shown;
// the bare constructor does not run viewDidLoad.
LinkpaceViewController *LinkpaceViewController::fromStoryboard(Services services, QWidget *parent)
{
    auto *controller = new LinkpaceViewController(std::move(services), parent);
    controller->viewDidLoad();
    return controller;
}

// The rating prompt reads m_services after the move, so this relies on m_services being declared
// before m_ratingPrompt, because members are initialised in declaration order.
LinkpaceViewController::LinkpaceViewController(Services services, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::LinkpaceViewController>())
    , m_services(std::move(services))
    , m_ratingPrompt(*m_services.shared.defaults)
{
    m_ui->setupUi(this);
    m_widths.remember(m_ui->detailsBox);
    selectableOnPointer({m_ui->securityValue, m_ui->PHYValue, m_ui->countryValue, m_ui->BSSIDValue,
                         m_ui->macaddressValue, m_ui->localIPValue, m_ui->gatewayIPValue,
                         m_ui->publicIPValue, m_ui->RSSIValue, m_ui->noiseValue, m_ui->TXRateValue,
                         m_ui->channelValue, m_ui->bandValue, m_ui->widthValue, m_ui->DNSValue});
    // Both are parented to this view, so Qt deletes them with it.
    m_warning = new SuspiciousNetworkWarning(*m_services.shared.defaults,
                                             m_services.shared.notifications, this);
    m_explorer = new ExplorerButtonTitle(m_ui->wifiExplorerButton, m_services.shared.wifi,
                                         *m_services.shared.sampler, this);
    // The explorer's signal is forwarded as this controller's explorerButtonTitleUpdated.
    connect(m_explorer, &ExplorerButtonTitle::explorerButtonTitleUpdated, this,
            &LinkpaceViewController::explorerButtonTitleUpdated);
    // Without a factory m_adBanner stays null, and deleting it in the destructor does nothing.
    if (m_services.factories.adBanner)
        m_adBanner = m_services.factories.adBanner();
}

// Either pointer may be null here, because the factory may be missing or the inspector was already
// handed to deleteLater; deleting null does nothing.
LinkpaceViewController::~LinkpaceViewController()
{
    // Both are windows of their own, never children of this view.
    delete m_adBanner;
    delete m_inspectorWindowController;
}

SpeedTestPanel *LinkpaceViewController::speedTestPanel() const
{
    return m_ui->speedTestBox;
}

QString LinkpaceViewController::explorerTitle() const
{
    return m_explorer->title();
}

void LinkpaceViewController::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Font changes reach m_widths, the same helper that sets every caption and value text.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange)
        m_widths.widenAll();
}

void LinkpaceViewController::viewDidLoad()
{
    connect(m_ui->refreshButton, &QAbstractButton::clicked, this,
            &LinkpaceViewController::refreshWifiInfo);
    connect(m_ui->checkPhishingWifiButton, &QAbstractButton::clicked, this,
            &LinkpaceViewController::checkPhishingWifiStatus);
    connect(m_ui->displayLinkpaceStatusBar, &QAbstractButton::clicked, this,
            &LinkpaceViewController::toggleDisplayRealTimeSpeed);
    connect(m_ui->displayWifiStatusBar, &QAbstractButton::clicked, this,
            &LinkpaceViewController::displayWifiStatusBarorNot);
    connect(m_ui->wifiExplorerButton, &QAbstractButton::clicked, this,
            &LinkpaceViewController::showWiFiInspectorWindow);
    connect(m_ui->referiOS, &QAbstractButton::clicked, this,
            &LinkpaceViewController::showReferiOSView);
    // The keyboard starts on the content itself, outside the Tab chain: the first Tab shows the
    // first control, Refresh, instead of passing it unseen.
    setFocus();
    pressButtonsOnReturn(this);
    // Captioned before the first show sizes the window: captions that arrive with the show
    // would grow it, and draw it a second time, right after it appeared.
    showCaptions();

    // This comes after the captions, so the speed-test panel is set up in a window already
    // captioned.
    setupWifiAndSpeedTest();
    setupAdBanner();
    requestNotificationPermission();
}

void LinkpaceViewController::setupWifiAndSpeedTest()
{
    // A change of the joined network is the application delegate's to hear: it refreshes this
    // window a second later, once.
    WifiClient *wifi = m_services.shared.wifi;
    // The public address comes with the engine's client information.
    connect(m_services.shared.speedTest, &SpeedTestByOokla::speedTestDidReceiveClientInfo, this,
            &LinkpaceViewController::speedTestDidReceiveClientInfo);
    // The panel gets the engine, the radio client, the settings, the history and the link counters
    // in one bundle.
    m_ui->speedTestBox->prepareSpeedTest({m_services.shared.speedTest, wifi,
                                          m_services.shared.defaults, m_services.history,
                                          m_services.linkCounters});
}

void LinkpaceViewController::setupAdBanner()
{
    // The container stays hidden whether or not the constructor made a banner.
    m_ui->adContainer->hide();
}

void LinkpaceViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example on un-minimising; only a
    // show asked for by the application runs viewDidAppear.
    if (!event->spontaneous())
        viewDidAppear();
}

void LinkpaceViewController::viewDidAppear()
{
    // The window title follows the latest reading at once, before the details are filled.
    showTitleOf(m_services.shared.sampler->latest());
    setupViews();
    m_ui->speedTestBox->viewDidAppear();
    // This is queued to the main loop instead of called here, so the appearance finishes before
    // the details are read.
    Dispatch::mainAsync(this, [this] { refreshWifiDetails(); });
    checkRating();
    // The close filter is installed on the first appearance only; later shows find the flag
    // already true.
    if (!std::exchange(m_closeRulesApply, true)) {
        window()->installEventFilter(this);
    }
}

void LinkpaceViewController::showCaptions()
{
    // Each label is paired with its localisation key.
    const std::pair<QLabel *, const char *> captions[] = {
        {m_ui->securityLabel, "Security"},
        {m_ui->PHYLabel, "PHY"},
        {m_ui->countryLabel, "Country"},
        {m_ui->localIPLabel, "Local_IP"},
        {m_ui->gatewayIPLabel, "Gateway_IP"},
        {m_ui->publicIPLabel, "Public_IP"},
        {m_ui->macaddressLabel, "Mac"},
        {m_ui->BSSIDLabel, "BSSID"},
        {m_ui->RSSILabel, "RSSI"},
        {m_ui->noiseLabel, "Noise"},
        {m_ui->TXRateLabel, "TXRate"},
        {m_ui->channelLabel, "Channel"},
        {m_ui->bandLabel, "Band"},
        {m_ui->widthLabel, "ChannelWidth"},
        {m_ui->DNSLabel, "DNS"},
    };
    for (const auto &[caption, key] : captions)
        m_widths.setText(caption, text(key));
    const std::pair<QAbstractButton *, const char *> buttonTitles[] = {
        {m_ui->displayWifiStatusBar, "DisplayStatusBar"},
        {m_ui->displayLinkpaceStatusBar, "DisplaySpeedInStatusBar"},
        {m_ui->checkPhishingWifiButton, "CheckPhishingWifi"},
    };
    for (const auto &[button, key] : buttonTitles)
        button->setText(literalButtonTitle(text(key)));
    m_ui->detailsBox->setTitle(text("Main.WifiDetails"));
    m_ui->optionsBox->setTitle(text("Main.Options"));
    m_ui->speedTestBox->showCaptions();
}

// setChecked does not emit clicked, so restoring the three options writes no setting, tracks no
// event and rebuilds no status item.
void LinkpaceViewController::setupViews()
{
    showCaptions();
    const Settings &settings = Settings::of(*m_services.shared.defaults);
    m_ui->displayWifiStatusBar->setChecked(settings.displayStatusBar());
    m_ui->displayLinkpaceStatusBar->setChecked(settings.displayLinkpaceStatusBar());
    m_ui->checkPhishingWifiButton->setChecked(settings.checkPhishingWifi());
    // Every appearance starts a Wi-Fi scan for the explorer title.
    updateExplorerButtonTitle();
    m_ui->referiOS->setText(literalButtonTitle(text("referiOS")));
}

void LinkpaceViewController::showTitleOf(const LinkSample &sample)
{
    const auto ssid = sample.ssid();
    // Without an SSID the window title is cleared.
    window()->setWindowTitle(ssid ? literalWindowTitle(displayText(*ssid)) : QString());
}

void LinkpaceViewController::refreshWifiDetails()
{
    LinkSampler &sampler = *m_services.shared.sampler;
    // Before the sampler's first reading there is nothing to show yet: the reading brings it.
    if (sampler.latest().number == 0) {
        // The connection handle stays valid while connected, so repeated calls before the first
        // reading connect only once.
        if (!m_refreshOnFirstSample)
            m_refreshOnFirstSample = connect(&sampler, &LinkSampler::sampled, this, [this] {
                // The connection is dropped before refreshing, so later readings do not refresh
                // the details again through this path.
                disconnect(m_refreshOnFirstSample);
                refreshWifiDetails();
            });
        return;
    }
    const LinkSample &sample = sampler.latest();
    showTitleOf(sample);
    fillDetails(sample);
    showLocalAddresses(*m_services.shared.networkInfo, m_ui->localIPValue, m_ui->gatewayIPValue);
    // The public address can also arrive later, through speedTestDidReceiveClientInfo, which
    // overwrites this label.
    showPublicAddress(*m_services.shared.networkInfo, m_ui->publicIPValue);
    if (Settings::of(*m_services.shared.defaults).checkPhishingWifi())
        m_warning->checkKnownAccessPoint(sample);
    updateExplorerButtonTitle();
}

void LinkpaceViewController::fillDetails(const LinkSample &sample)
{
    for (const auto &[value, text] : linkDetailTexts(sample).inLabelsOf(*m_ui))
        m_widths.setText(value, text);
    // The DNS text ends every server with a line feed; trimming removes the last one and the
    // leading blank of the resolver-error text, while the line feeds between servers stay.
    m_widths.setText(m_ui->DNSValue, NetworkInfo::getDNSAddressesStr().trimmed());
}

void LinkpaceViewController::refreshWifiInfo()
{
    QAbstractButton *refresh = m_ui->refreshButton;
    // The button is disabled until the delayed refresh runs, so repeated clicks cannot pile up
    // refreshes.
    refresh->setEnabled(false);
    // A reading taken now is the latest by the time the details are filled.
    m_services.shared.sampler->sampleNow();
    // The guard becomes null if the button is deleted before the timer fires, so re-enabling then
    // does nothing.
    QPointer<QAbstractButton> guard(refresh);
    Dispatch::mainAfter(kRefreshDelayMs, this, [this, guard] {
        refreshWifiDetails();
        if (guard)
            guard->setEnabled(true);
    });
}

void LinkpaceViewController::updateExplorerButtonTitle()
{
    m_explorer->updateExplorerButtonTitle();
}

void LinkpaceViewController::speedTestDidReceiveClientInfo(const QString &address, const QString &)
{
    // An absent or empty address leaves the label as it was; the second argument is ignored.
    const std::optional<QString> shown = displayAddress(address);
    if (shown && !shown->isEmpty())
        m_widths.setText(m_ui->publicIPValue, *shown);
}

void LinkpaceViewController::displayWifiStatusBarorNot()
{
    // The setting is saved first, and then the status item is rebuilt with the latest SSID, if a
    // callback was given.
    Settings::of(*m_services.shared.defaults)
        .setDisplayStatusBar(m_ui->displayWifiStatusBar->isChecked());
    if (m_services.setupStatusItem)
        m_services.setupStatusItem(m_services.shared.sampler->latest().ssid());
}

void LinkpaceViewController::toggleDisplayRealTimeSpeed()
{
    Settings &settings = Settings::of(*m_services.shared.defaults);
    UsageReporter *reporter = m_services.reporter;
    const bool on = m_ui->displayLinkpaceStatusBar->isChecked();
    settings.setDisplayLinkpaceStatusBar(on);
    if (reporter)
        reporter->trackEvent(
            QStringLiteral("toggleDisplayRealTimeSpeed"),
            {{QStringLiteral("statusOn"), on ? QStringLiteral("on") : QStringLiteral("off")}});
    // The login sheet is offered only when real-time speed is switched on and auto-login is off;
    // its answer is only reported.
    if (on && !settings.autoLogin()) {
        showAddLoginSheet([reporter](bool added) {
            if (reporter)
                reporter->trackEvent(
                    QStringLiteral("RequestAddAutoStartByToggleDisplayRealTimeSpeed"),
                    {{QStringLiteral("autoLaunch"),
                      added ? QStringLiteral("true") : QStringLiteral("false")}});
        });
    }
    if (m_services.setupStatusItem)
        m_services.setupStatusItem(m_services.shared.sampler->latest().ssid());
}

void LinkpaceViewController::checkPhishingWifiStatus()
{
    if (m_services.reporter)
        m_services.reporter->trackEvent(QStringLiteral("ClickPhishingWifi"));
    // The option follows the button's checked state after the click.
    Settings::of(*m_services.shared.defaults)
        .setCheckPhishingWifi(m_ui->checkPhishingWifiButton->isChecked());
}

void LinkpaceViewController::requestNotificationPermission()
{
    // The desktop asks nobody for permission: a service that answers is one that shows them.
    m_warning->registerNotificationCategories();
}

void LinkpaceViewController::showWiFiInspectorWindow()
{
    if (m_services.reporter)
        m_services.reporter->trackEvent(QStringLiteral("ClickOpenInspector"));
    // The inspector is built on the first click only.
    if (!m_inspectorWindowController) {
        if (m_services.factories.inspectorWindow)
            m_inspectorWindowController =
                m_services.factories.inspectorWindow([self = QPointer(this)] {
                    if (self)
                        self->handleWifiInspectorClosed();
                });
        // With no factory, or a factory that returns null, nothing is shown.
        if (!m_inspectorWindowController)
            return;
    }
    QWidget *inspector = m_inspectorWindowController;
    // Only a hidden inspector is fitted on screen, so an open one keeps its place.
    if (!inspector->isVisible()) {
        fitOnScreen(inspector);
        inspector->show();
    }
    // Raising and activating bring an already visible inspector to the front as well.
    inspector->raise();
    inspector->activateWindow();
}

void LinkpaceViewController::handleWifiInspectorClosed()
{
    // Posted while the window closes: it goes once the close has run its course.
    if (QWidget *inspector = std::exchange(m_inspectorWindowController, nullptr))
        inspector->deleteLater();
}

bool LinkpaceViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Only the top window's own close is taken over, only after the first appearance, and never
    // while the application quits.
    if (watched == window() && event->type() == QEvent::Close && m_closeRulesApply
        && !m_quitWatch.isQuitting()) {
        // The window stays; the application hides or quits.
        event->ignore();
        windowShouldClose();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LinkpaceViewController::windowShouldClose()
{
    // While a sheet is pending, a further close only brings that sheet forward.
    if (m_loginSheet) {
        m_loginSheet->raise(); // it answers this close already
        return;
    }
    Settings &settings = Settings::of(*m_services.shared.defaults);
    // The saturating add keeps the counter from wrapping. For example, 0 becomes 1, which is odd,
    // so the sheet is offered if auto-login is off; the next close gives 2 and hides or quits
    // directly.
    settings.setAppStartCounter(saturatingAdd(settings.appStartCounter(), 1));
    // The new count is written out before the application may quit.
    settings.synchronize();
    if (settings.appStartCounter() % 2 != 0 && !settings.autoLogin())
        showAddLoginSheet([this](bool) { hideOrQuit(); });
    else
        hideOrQuit();
}

// The sheet is window-modal and deleted on close; m_loginSheet marks it as pending until it
// finishes.
void LinkpaceViewController::showAddLoginSheet(std::function<void(bool)> completion)
{
    ConfirmAlert *sheet =
        makeConfirmAlert(text("AddLoginTitle"), text("AddLoginMSG"), false, window());
    sheet->setObjectName(QStringLiteral("addLoginSheet"));
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_loginSheet = sheet;
    // Only the second button tries to turn on auto-login, and the completion gets whether that
    // worked. m_loginSheet is cleared first, so a later close can show a new sheet.
    connect(sheet, &QDialog::finished, this, [this, sheet, completion = std::move(completion)] {
        bool added = false;
        if (sheet->response() == ConfirmAlert::SecondButton)
            added = AutoLogin::set(true, *m_services.shared.defaults, m_services.shared.loginItem);
        m_loginSheet = nullptr;
        completion(added);
    });
    // open() returns at once, and the completion runs when the sheet finishes.
    sheet->open();
}

void LinkpaceViewController::hideOrQuit()
{
    const Settings &settings = Settings::of(*m_services.shared.defaults);
    const bool trayText = settings.displayStatusBar() || settings.displayLinkpaceStatusBar();
    // With tray text on and a tray host present, every application window is hidden and the
    // application keeps running.
    if (trayText && m_services.trayHostExists && m_services.trayHostExists()) {
        for (QWidget *shown : visibleApplicationWindows())
            shown->hide();
        return;
    }
    // Other windows close by their own rules (the scanner asks before dropping its records);
    // one that stays open keeps the application running.
    for (QWidget *shown : visibleApplicationWindows()) {
        // One window that refuses to close stops the quit, and this window stays shown.
        if (shown != window() && !shown->close())
            return;
    }
    window()->hide();
    // This window is hidden before quitting, because its own close is the one being taken over.
    QCoreApplication::quit();
}

void LinkpaceViewController::checkRating()
{
    // The prompt decides whether the rating view is due.
    if (m_ratingPrompt.checkRating())
        showRatingView();
}

void LinkpaceViewController::showRatingView()
{
    // The rating view is made once, as a child of this view; the handler is set again on each
    // show.
    if (!m_ratingVC)
        m_ratingVC = new RatingViewController(this);
    m_ratingVC->onClickAction = [this](RatingResponse response) { handleRatingResponse(response); };
    showOverlay(m_ratingVC);
}

void LinkpaceViewController::handleRatingResponse(RatingResponse response)
{
    m_ratingPrompt.handleRatingResponse(response);
}

void LinkpaceViewController::showReferiOSView()
{
    // The phone-app view is made on first use through its factory; with no factory nothing is
    // shown.
    if (!m_referiOSVC && m_services.factories.referiOSView)
        m_referiOSVC = m_services.factories.referiOSView();
    if (m_referiOSVC)
        showOverlay(m_referiOSVC);
}

void LinkpaceViewController::showOverlay(QWidget *overlay)
{
    if (overlay->parentWidget() != this) {
        const QSize size = overlay->size(); // a window's size does not survive becoming a child
        overlay->setParent(this);
        overlay->resize(size);
    }
    // An overlay with no size yet takes its layout's size hint.
    if (overlay->size().isEmpty())
        overlay->adjustSize();
    overlay->raise();
    overlay->show(); // may lay the content out anew
    centreOverlay(overlay);
}

void LinkpaceViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The cast gives both list elements one pointer type; only visible overlays are re-centred.
    for (QWidget *overlay : {static_cast<QWidget *>(m_ratingVC), m_referiOSVC.data()}) {
        if (overlay && overlay->isVisible())
            centreOverlay(overlay);
    }
}

void LinkpaceViewController::centreOverlay(QWidget *overlay)
{
    // It keeps the size of its layout.
    overlay->move(rect().center() - overlay->rect().center());
}

void LinkpaceViewController::keyPressEvent(QKeyEvent *event)
{
    // Escape puts away the overlay on top, as its close button does.
    if (event->matches(QKeySequence::Cancel)) {
        const QObjectList stack = children(); // the one raised last is on top
        // Walking from the end, the first visible overlay met is the topmost, so one Escape puts
        // away only that one.
        for (auto child = stack.crbegin(); child != stack.crend(); ++child) {
            if (*child == m_ratingVC && m_ratingVC->isVisible()) {
                // The rating view is dismissed through its own dismiss, while the phone-app view
                // is simply hidden.
                m_ratingVC->dismiss();
                return;
            }
            if (*child == m_referiOSVC && m_referiOSVC->isVisible()) {
                m_referiOSVC->hide();
                return;
            }
        }
    }
    // Other keys, and Escape with no overlay showing, go to the base class.
    QWidget::keyPressEvent(event);
}

void LinkpaceViewController::mousePressEvent(QMouseEvent *event)
{
    // A click beside the phone-app panel puts it away.
    if (m_referiOSVC && m_referiOSVC->isVisible()
        && !m_referiOSVC->geometry().contains(event->position().toPoint()))
        m_referiOSVC->hide();
    QWidget::mousePressEvent(event);
}

} // namespace Linkpace
