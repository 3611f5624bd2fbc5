// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkpaceViewController.h"

#include "Tray/LinkAddresses.h"
#include "Tray/LinkDetailTexts.h"
#include "Rating/RatingViewController.h"
#include "SpeedTestDownloadChart.h"
#include "SpeedTestUploadChart.h"

#include "Basics/LocalizedText.h"
#include "Basics/OutsideText.h"
#include "Basics/Saturating.h"
#include "Widgets/ApplicationWindows.h"
#include "Widgets/ConfirmAlert.h"
#include "Widgets/LayoutLoader.h"
#include "History/SaveHistory.h"
#include "Platform/AutoLogin.h"
#include "Platform/Console.h"
#include "Platform/Dispatch.h"
#include "Platform/UsageReporter.h"
#include "Platform/Settings.h"
#include "Wifi/WifiClient.h"
#include "Link/LinkSampler.h"
#include "Link/NetworkInfo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QUuid>

#include <algorithm>
#include <cstdlib>

namespace Linkpace {

namespace {

const QString kTrustAction = QStringLiteral("TRUST_ACTION");
const QString kSuspiciousAction = QStringLiteral("SUSPICIOUS_ACTION");
constexpr int kWarningDelayMs = 2000;
constexpr int kRefreshDelayMs = 1000;

// Captions of labels and buttons, set every time the view comes to the screen.
constexpr std::pair<const char *, const char *> kCaptions[] = {
    {"securityLabel", "Security"},
    {"PHYLabel", "PHY"},
    {"countryLabel", "Country"},
    {"localIPLabel", "Local_IP"},
    {"gatewayIPLabel", "Gateway_IP"},
    {"publicIPLabel", "Public_IP"},
    {"macaddressLabel", "Mac"},
    {"BSSIDLabel", "BSSID"},
    {"RSSILabel", "RSSI"},
    {"noiseLabel", "Noise"},
    {"TXRateLabel", "TXRate"},
    {"historyButton", "History"},
    {"channelLabel", "Channel"},
    {"bandLabel", "Band"},
    {"widthLabel", "ChannelWidth"},
    {"DNSLabel", "DNS"},
    {"pingLabel", "Ping"},
    {"downloadLabel", "Download"},
    {"uploadLabel", "Upload"},
};
constexpr std::pair<const char *, const char *> kBoxTitles[] = {
    {"detailsBox", "Main.WifiDetails"},
    {"speedTestBox", "Main.SpeedTest"},
    {"optionsBox", "Main.Options"},
};
constexpr std::pair<const char *, const char *> kButtonTitles[] = {
    {"startButton", "Start"},
    {"displayWifiStatusBar", "DisplayStatusBar"},
    {"displayLinkpaceStatusBar", "DisplaySpeedInStatusBar"},
    {"checkPhishingWifiButton", "CheckPhishingWifi"},
};

// Every outlet the controller relies on.
constexpr const char *kOutlets[] = {
    "securityLabel", "securityValue", "PHYLabel", "PHYValue", "localIPLabel", "localIPValue",
    "gatewayIPLabel", "gatewayIPValue", "publicIPLabel", "publicIPValue", "macaddressLabel",
    "macaddressValue", "RSSILabel", "RSSIValue", "noiseLabel", "noiseValue", "bandLabel",
    "bandValue", "channelLabel", "channelValue", "pingLabel", "downloadLabel", "uploadLabel",
    "countryLabel", "countryValue", "BSSIDLabel", "BSSIDValue", "TXRateLabel", "TXRateValue",
    "widthLabel", "widthValue", "DNSLabel", "DNSValue", "displayWifiStatusBar",
    "serverStatusLabel", "serverUpdatingProgress", "downloadChart", "uploadChart",
    "startSpeedTestButton", "pingResultLable", "downloadResultLable", "uploadResultLable",
    "historyButton", "displayLinkpaceStatusBar", "checkPhishingWifiButton", "wifiExplorerButton",
    "refreshButton", "adContainer", "referiOS", "startButton",
};

QString text(const char *key)
{
    return Localizable::text(QString::fromLatin1(key));
}

// A button's caption shows `&` itself, not as the mark of a shortcut.
QString literalButtonTitle(const QString &title)
{
    return QString(title).replace(u'&', QStringLiteral("&&"));
}

// The window title shows "[*]" itself, not as the place of the modified mark.
QString literalWindowTitle(const QString &title)
{
    return QString(title).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

struct ScanOutcome
{
    std::optional<QList<WifiNetwork>> networks;
    QString error;
};

} // namespace

LinkpaceViewController *LinkpaceViewController::fromStoryboard(Services services, QWidget *parent)
{
    LayoutLoader loader;
    loader.registerClass(QStringLiteral("LinkpaceViewController"), [&services](QWidget *owner) {
        return new LinkpaceViewController(std::move(services), owner);
    });
    loader.registerClass(QStringLiteral("SpeedTestDownloadChart"),
                         [](QWidget *owner) { return new SpeedTestDownloadChart(owner); });
    loader.registerClass(QStringLiteral("SpeedTestUploadChart"),
                         [](QWidget *owner) { return new SpeedTestUploadChart(owner); });
    auto *controller = qobject_cast<LinkpaceViewController *>(
        loader.load(QStringLiteral("LinkpaceViewController"), parent));
    if (!controller) {
        Console::print(
            QStringLiteral("Why cant i find LinkpaceViewController? - Check Main.storyboard"));
        std::abort();
    }
    const QStringList missing = missingOutlets(controller);
    if (!missing.isEmpty()) {
        Console::print(QStringLiteral("The layout LinkpaceViewController lacks \"")
                       + missing.join(QStringLiteral("\", \"")) + u'"');
        std::abort();
    }
    controller->viewDidLoad();
    return controller;
}

QStringList LinkpaceViewController::missingOutlets(const QWidget *view)
{
    QStringList missing;
    for (const char *outlet : kOutlets) {
        if (!view->findChild<QWidget *>(QLatin1String(outlet)))
            missing << QLatin1String(outlet);
    }
    return missing;
}

LinkpaceViewController::LinkpaceViewController(Services services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_knownBSSIDs(*m_services.shared.defaults)
    , m_ratingPrompt(*m_services.shared.defaults)
    , m_download([this](double speed) { storeSpeed(m_download.result, m_download.label, speed); })
    , m_upload([this](double speed) { storeSpeed(m_upload.result, m_upload.label, speed); })
    , m_linkDrain(m_services.linkCounters())
{
    m_warningTrigger.setSingleShot(true);
    m_warningTrigger.setInterval(kWarningDelayMs);
    connect(&m_warningTrigger, &QTimer::timeout, this, &LinkpaceViewController::deliverWarning);
    if (m_services.factories.adBanner)
        m_adBanner = m_services.factories.adBanner();
}

LinkpaceViewController::~LinkpaceViewController()
{
    // Both are windows of their own, never children of this view.
    delete m_adBanner;
    delete m_inspectorWindowController;
}

QLabel *LinkpaceViewController::label(const char *outletName) const
{
    return findChild<QLabel *>(QLatin1String(outletName));
}

QAbstractButton *LinkpaceViewController::button(const char *outletName) const
{
    return findChild<QAbstractButton *>(QLatin1String(outletName));
}

void LinkpaceViewController::setText(const char *outletName, const QString &value)
{
    if (QLabel *shown = label(outletName)) {
        shown->setText(value);
        widenToItsText(shown);
    }
}

void LinkpaceViewController::widenToItsText(QLabel *value)
{
    const auto least = m_layoutMinimumWidths.constFind(value);
    if (least != m_layoutMinimumWidths.cend())
        value->setMinimumWidth(std::max(*least, value->minimumSizeHint().width()));
}

void LinkpaceViewController::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        for (auto value = m_layoutMinimumWidths.keyBegin(); value != m_layoutMinimumWidths.keyEnd();
             ++value)
            widenToItsText(*value);
    }
}

void LinkpaceViewController::viewDidLoad()
{
    for (QLabel *value : findChildren<QLabel *>()) {
        if (value->minimumWidth() > 0)
            m_layoutMinimumWidths.insert(value, value->minimumWidth());
    }
    connect(button("refreshButton"), &QAbstractButton::clicked, this,
            &LinkpaceViewController::refreshWifiInfo);
    connect(button("checkPhishingWifiButton"), &QAbstractButton::clicked, this,
            &LinkpaceViewController::checkPhishingWifiStatus);
    connect(button("displayLinkpaceStatusBar"), &QAbstractButton::clicked, this,
            &LinkpaceViewController::toggleDisplayRealTimeSpeed);
    connect(button("displayWifiStatusBar"), &QAbstractButton::clicked, this,
            &LinkpaceViewController::displayWifiStatusBarorNot);
    connect(button("wifiExplorerButton"), &QAbstractButton::clicked, this,
            &LinkpaceViewController::showWiFiInspectorWindow);
    connect(button("referiOS"), &QAbstractButton::clicked, this,
            &LinkpaceViewController::showReferiOSView);
    button("wifiExplorerButton")->installEventFilter(this);
    // The keyboard starts on the content itself, outside the Tab chain: the first Tab shows the
    // first control, Refresh, instead of passing it unseen.
    setFocus();
    // Captioned before the first show sizes the window: captions that arrive with the show
    // would grow it, and draw it a second time, right after it appeared.
    showCaptions();

    setupWifiAndSpeedTest();
    setupAdBanner();
    requestNotificationPermission();
}

void LinkpaceViewController::setupWifiAndSpeedTest()
{
    QString error;
    WifiClient *wifi = m_services.shared.wifi;
    if (wifi && wifi->startMonitoringEventWithType(CWEventType::SSIDDidChange, &error))
        connect(wifi, &WifiClient::ssidDidChangeForWiFiInterfaceWithName, this,
                &LinkpaceViewController::ssidDidChangeForWiFiInterfaceWithName);
    else if (wifi)
        Console::debugPrint(QStringLiteral("Ooops! Something went wrong: ") + error);
    prepareSpeedTest();
}

void LinkpaceViewController::setupAdBanner()
{
    findChild<QWidget *>(QStringLiteral("adContainer"))->hide();
}

void LinkpaceViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        viewDidAppear();
}

void LinkpaceViewController::viewDidAppear()
{
    showTitleOf(m_services.shared.sampler->latest());
    // The history is read once the window has been drawn (see paintEvent).
    m_historyReadPending = true;
    setupViews();
    setupChartColors();
    Dispatch::mainAsync(this, [this] { refreshWifiDetails(); });
    checkRating();
    if (!std::exchange(m_closeRulesApply, true)) {
        window()->installEventFilter(this);
    }
}

void LinkpaceViewController::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // Opening the store (a plugin, the file) and reading a long history take milliseconds to tens
    // of them: they come after the window's frame, not before it. The records are dropped:
    // nothing shows them yet; a history that cannot be read is said.
    if (std::exchange(m_historyReadPending, false))
        Dispatch::mainAsync(this, [this] {
            if (!SaveHistory::fetchAll(*m_services.history))
                setHistoryNotice("HistoryUnavailable");
            else if (m_historyNotice == "HistoryUnavailable")
                setHistoryNotice("");
        });
}

void LinkpaceViewController::showCaptions()
{
    for (const auto &[outletName, key] : kCaptions)
        setText(outletName, text(key));
    for (const auto &[outletName, key] : kButtonTitles)
        button(outletName)->setText(literalButtonTitle(text(key)));
    for (const auto &[boxName, key] : kBoxTitles) {
        if (auto *box = findChild<QGroupBox *>(QLatin1String(boxName)))
            box->setTitle(text(key));
    }
}

void LinkpaceViewController::setupViews()
{
    showCaptions();
    const Settings &settings = Settings::of(*m_services.shared.defaults);
    button("displayWifiStatusBar")->setChecked(settings.displayStatusBar());
    button("displayLinkpaceStatusBar")->setChecked(settings.displayLinkpaceStatusBar());
    button("checkPhishingWifiButton")->setChecked(settings.checkPhishingWifi());
    updateExplorerButtonTitle();
    button("referiOS")->setText(literalButtonTitle(text("referiOS")));
}

void LinkpaceViewController::showTitleOf(const LinkSample &sample)
{
    const auto ssid = sample.ssid();
    window()->setWindowTitle(ssid ? literalWindowTitle(displayText(*ssid)) : QString());
}

void LinkpaceViewController::refreshWifiDetails()
{
    LinkSampler &sampler = *m_services.shared.sampler;
    // Before the sampler's first reading there is nothing to show yet: the reading brings it.
    if (sampler.latest().number == 0) {
        if (!m_refreshOnFirstSample)
            m_refreshOnFirstSample = connect(&sampler, &LinkSampler::sampled, this, [this] {
                disconnect(m_refreshOnFirstSample);
                refreshWifiDetails();
            });
        return;
    }
    const LinkSample &sample = sampler.latest();
    showTitleOf(sample);
    fillDetails(sample);
    showLocalAddresses(*m_services.shared.networkInfo, this);
    showPublicAddress(*m_services.shared.networkInfo, this);
    if (Settings::of(*m_services.shared.defaults).checkPhishingWifi())
        checkKnownAccessPoint(sample);
    updateExplorerButtonTitle();
}

void LinkpaceViewController::fillDetails(const LinkSample &sample)
{
    for (const auto &[outletName, value] : linkDetailTexts(sample))
        setText(outletName, value);
    setText("DNSValue", NetworkInfo::getDNSAddressesStr().trimmed());
}

void LinkpaceViewController::checkKnownAccessPoint(const LinkSample &sample)
{
    if (!sample.link || sample.link->ssidData.isEmpty())
        return; // a hidden or empty name is nobody's list
    const QByteArray &ssidData = sample.link->ssidData;
    const QString bssid = sample.link->bssid.value_or(QString());
    if (m_knownBSSIDs.checkKnownBSSID(ssidData, bssid) == KnownBSSIDs::NewAccessPoint)
        postSuspiciousNetworkWarning(ssidData, sample.link->ssid.value_or(QString()),
                                     m_knownBSSIDs.list(ssidData).value_or(QString()), bssid);
    else
        m_knownBSSIDs.trustBSSID(ssidData, bssid);
}

void LinkpaceViewController::refreshWifiInfo()
{
    QAbstractButton *refresh = button("refreshButton");
    refresh->setEnabled(false);
    // A reading taken now is the latest by the time the details are filled.
    m_services.shared.sampler->sampleNow();
    QPointer<QAbstractButton> guard(refresh);
    Dispatch::mainAfter(kRefreshDelayMs, this, [this, guard] {
        refreshWifiDetails();
        if (guard)
            guard->setEnabled(true);
    });
}

void LinkpaceViewController::ssidDidChangeForWiFiInterfaceWithName(const QString &)
{
    Dispatch::mainAfter(kRefreshDelayMs, this, [this] { refreshWifiDetails(); });
}

void LinkpaceViewController::updateExplorerButtonTitle()
{
    if (m_scanRunning) {
        m_scanAgain = true;
        return;
    }
    m_scanRunning = true;
    scanForExplorerTitle();
}

void LinkpaceViewController::scanForExplorerTitle()
{
    // The interface of the latest reading; an active scan takes seconds, so it runs on the pool
    // and holds the radio layer it scans.
    const auto name = m_services.shared.sampler->latest().interfaceName;
    WifiClient *wifi = m_services.shared.wifi;
    std::shared_ptr<WifiInterface> interface =
        name && wifi ? wifi->interfaceNamed(*name) : nullptr;
    QPointer<LinkpaceViewController> self(this);
    Dispatch::globalAsync(Dispatch::Priority::Utility, [self, interface] {
        ScanOutcome outcome;
        if (interface)
            outcome.networks = interface->scanForNetworksWithName(QString(), &outcome.error);
        // The guard is read on the main thread only: from here the controller may be going.
        Dispatch::mainAsync([self, interface, outcome] {
            if (!self)
                return;
            if (interface) {
                QString list(u' ');
                QStringList names;
                if (outcome.networks) {
                    names.reserve(outcome.networks->size());
                    for (const WifiNetwork &network : *outcome.networks) {
                        names.append(network.ssid ? displayText(*network.ssid) : QString());
                        list += names.back() + QStringLiteral(", ");
                    }
                } else {
                    Console::print(
                        QStringLiteral("Ooops!  Something went wrong with wifi scan: ")
                        + outcome.error);
                }
                self->setExplorerTitle(QStringLiteral("    ") + text("ExploreWifi") + list, names);
            }
            self->m_scanRunning = false;
            Q_EMIT self->explorerButtonTitleUpdated();
            if (std::exchange(self->m_scanAgain, false))
                self->updateExplorerButtonTitle();
        });
    });
}

void LinkpaceViewController::setExplorerTitle(const QString &title, const QStringList &names)
{
    m_explorerTitle = title;
    // The tooltip lists the first names, one a line, and counts the rest: thousands of names
    // made it taller than the screen and slow to lay out. It reads markup: the names go in
    // escaped.
    QString tip = QStringLiteral("<p>") + text("ExploreWifi").toHtmlEscaped();
    const qsizetype listed = std::min(names.size(), kExplorerTipNames);
    for (qsizetype i = 0; i < listed; ++i)
        tip += QStringLiteral("<br>") + names[i].toHtmlEscaped();
    if (names.size() > listed)
        tip += QStringLiteral("<br>")
            + text("Main.ExploreWifi.More").arg(QLocale().toString(names.size() - listed));
    button("wifiExplorerButton")->setToolTip(tip + QStringLiteral("</p>"));
    showElidedExplorerTitle();
}

void LinkpaceViewController::showElidedExplorerTitle()
{
    // Thousands of names would widen the window past the screen: the button shows what fits and
    // its tooltip the rest.
    QAbstractButton *explorer = button("wifiExplorerButton");
    QStyleOptionButton option;
    option.initFrom(explorer);
    const QRect contents = explorer->style()->subElementRect(QStyle::SE_PushButtonContents,
                                                             &option, explorer);
    const int margin = 2 * explorer->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, explorer);
    const int width = std::max(0, contents.width() - margin);
    // Laying out thousands of names to cut all but a few takes long: only a head that surely
    // overfills the button is measured.
    const int fits = width / std::max(1, explorer->fontMetrics().averageCharWidth()) * 8 + 16;
    const QString shown =
        explorer->fontMetrics().elidedText(m_explorerTitle.left(fits), Qt::ElideRight, width);
    explorer->setText(literalButtonTitle(shown));
}

void LinkpaceViewController::displayWifiStatusBarorNot()
{
    Settings::of(*m_services.shared.defaults)
        .setDisplayStatusBar(button("displayWifiStatusBar")->isChecked());
    if (m_services.setupStatusItem)
        m_services.setupStatusItem(m_services.shared.sampler->latest().ssid());
}

void LinkpaceViewController::toggleDisplayRealTimeSpeed()
{
    Settings &settings = Settings::of(*m_services.shared.defaults);
    UsageReporter *reporter = m_services.reporter;
    const bool on = button("displayLinkpaceStatusBar")->isChecked();
    settings.setDisplayLinkpaceStatusBar(on);
    if (reporter)
        reporter->trackEvent(QStringLiteral("toggleDisplayRealTimeSpeed"),
                             {{QStringLiteral("statusOn"), on ? QStringLiteral("on") : QStringLiteral("off")}});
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
    Settings::of(*m_services.shared.defaults)
        .setCheckPhishingWifi(button("checkPhishingWifiButton")->isChecked());
}

void LinkpaceViewController::requestNotificationPermission()
{
    // The desktop asks nobody for permission: a service that answers is one that shows them.
    registerNotificationCategories();
}

void LinkpaceViewController::registerNotificationCategories()
{
    Console::debugPrint(QStringLiteral("notification permission requested"));
    if (m_services.shared.notifications)
        connect(m_services.shared.notifications, &DesktopNotifications::actionInvoked, this,
                &LinkpaceViewController::onNotificationAnswer, Qt::UniqueConnection);
}

void LinkpaceViewController::postSuspiciousNetworkWarning(const QByteArray &ssidData,
                                                          const QString &ssid,
                                                          const QString &knownList,
                                                          const QString &bssid)
{
    DesktopNotifications *notifications = m_services.shared.notifications;
    if (!notifications || !notifications->isAuthorized()) {
        Console::debugPrint(QStringLiteral("No permissioin for notification"));
        return;
    }
    // One warning at a time: the earlier one, shown or still waiting, gives way.
    m_warningTrigger.stop();
    m_pendingWarning.reset();
    if (const auto shown = std::exchange(m_shownWarning, std::nullopt))
        notifications->close(shown->identifier);

    Warning warning;
    warning.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces);
    warning.ssidData = ssidData;
    warning.bssid = bssid;
    warning.notification = {
        warning.identifier,
        text("PhishingWifiTitle") + displayText(ssid),
        text("PhishingWifiMsg1") + knownList + u'\n' + text("PhishingWifiMsg2") + bssid,
        {{kTrustAction, text("TrustAction")}, {kSuspiciousAction, text("SuspiciousAction")}},
    };
    m_pendingWarning = std::move(warning);
    m_warningTrigger.start();
}

void LinkpaceViewController::deliverWarning()
{
    auto warning = std::exchange(m_pendingWarning, std::nullopt);
    if (!warning || !m_services.shared.notifications)
        return;
    if (!m_services.shared.notifications->send(warning->notification)) {
        Console::print(QStringLiteral("The warning could not be shown: the notification service "
                                      "did not take it."));
        return;
    }
    m_shownWarning = std::move(warning);
}

void LinkpaceViewController::onNotificationAnswer(const QString &identifier, const QString &action)
{
    // Trust goes to the access point the warning named, whatever is joined by now.
    if (!m_shownWarning || m_shownWarning->identifier != identifier || action != kTrustAction)
        return;
    m_knownBSSIDs.trustBSSID(m_shownWarning->ssidData, m_shownWarning->bssid);
}

void LinkpaceViewController::showWiFiInspectorWindow()
{
    if (m_services.reporter)
        m_services.reporter->trackEvent(QStringLiteral("ClickOpenInspector"));
    if (!m_inspectorWindowController) {
        if (m_services.factories.inspectorWindow)
            m_inspectorWindowController = m_services.factories.inspectorWindow();
        if (!m_inspectorWindowController)
            return;
        // The window's class lies above this library: its signal is found by name.
        connect(m_inspectorWindowController, SIGNAL(wifiInspectorClosed()), this,
                SLOT(handleWifiInspectorClosed()));
    }
    QWidget *inspector = m_inspectorWindowController;
    if (!inspector->isVisible()) {
        fitOnScreen(inspector);
        inspector->show();
    }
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
    if (watched == window() && event->type() == QEvent::Close && m_closeRulesApply
        && !m_quitWatch.isQuitting()) {
        // The window stays; the application hides or quits.
        event->ignore();
        windowShouldClose();
        return true;
    }
    if (watched == button("wifiExplorerButton") && event->type() == QEvent::Resize)
        showElidedExplorerTitle();
    return QWidget::eventFilter(watched, event);
}

void LinkpaceViewController::windowShouldClose()
{
    if (m_loginSheet) {
        m_loginSheet->raise(); // it answers this close already
        return;
    }
    Settings &settings = Settings::of(*m_services.shared.defaults);
    settings.setAppStartCounter(saturatingAdd(settings.appStartCounter(), 1));
    settings.synchronize();
    if (settings.appStartCounter() % 2 != 0 && !settings.autoLogin())
        showAddLoginSheet([this](bool) { hideOrQuit(); });
    else
        hideOrQuit();
}

void LinkpaceViewController::showAddLoginSheet(std::function<void(bool)> completion)
{
    ConfirmAlert *sheet =
        makeConfirmAlert(text("AddLoginTitle"), text("AddLoginMSG"), false, window());
    sheet->setObjectName(QStringLiteral("addLoginSheet"));
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_loginSheet = sheet;
    connect(sheet, &QDialog::finished, this, [this, sheet, completion = std::move(completion)] {
        bool added = false;
        if (sheet->response() == ConfirmAlert::SecondButton)
            added = AutoLogin::set(true, *m_services.shared.defaults, m_services.shared.loginItem);
        m_loginSheet = nullptr;
        completion(added);
    });
    sheet->open();
}

void LinkpaceViewController::hideOrQuit()
{
    const Settings &settings = Settings::of(*m_services.shared.defaults);
    const bool trayText = settings.displayStatusBar() || settings.displayLinkpaceStatusBar();
    if (trayText && m_services.trayHostExists && m_services.trayHostExists()) {
        for (QWidget *shown : visibleApplicationWindows())
            shown->hide();
        return;
    }
    // Other windows close by their own rules (the scanner asks before dropping its records);
    // one that stays open keeps the application running.
    for (QWidget *shown : visibleApplicationWindows()) {
        if (shown != window() && !shown->close())
            return;
    }
    window()->hide();
    QCoreApplication::quit();
}

void LinkpaceViewController::checkRating()
{
    if (m_ratingPrompt.checkRating())
        showRatingView();
}

void LinkpaceViewController::showRatingView()
{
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
    if (overlay->size().isEmpty())
        overlay->adjustSize();
    overlay->raise();
    overlay->show(); // may lay the content out anew
    centreOverlay(overlay);
}

void LinkpaceViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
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
        for (auto child = stack.crbegin(); child != stack.crend(); ++child) {
            if (*child == m_ratingVC && m_ratingVC->isVisible()) {
                m_ratingVC->dismiss();
                return;
            }
            if (*child == m_referiOSVC && m_referiOSVC->isVisible()) {
                m_referiOSVC->hide();
                return;
            }
        }
    }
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
