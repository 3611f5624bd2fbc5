// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiStatusViewController.h"
#include "ui_WifiStatusViewController.h"

#include "LinkAddresses.h"
#include "LinkDetailTexts.h"
#include "TrafficRates.h"

#include "Basics/Color.h"
#include "Basics/LocalizedText.h"
#include "Basics/OutsideText.h"
#include "Link/LinkSampler.h"
#include "Link/NetworkInfo.h"
#include "Platform/AutoLogin.h"
#include "Platform/DesktopNotifications.h"
#include "Platform/Dispatch.h"
#include "Platform/UserDefaults.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace Linkpace {

namespace {

QString text(const char *key)
{
    return Localizable::text(QString::fromLatin1(key));
}

} // namespace

WifiStatusViewController::Placement
WifiStatusViewController::placementFor(const QString &platformName)
{
    return platformName.startsWith(u"wayland") ? Placement::ByTheCompositor : Placement::ByTheItem;
}

WifiStatusViewController *WifiStatusViewController::fromStoryboard(Services services,
                                                                   Placement placement)
{
    auto *controller = new WifiStatusViewController(std::move(services), nullptr);
    controller->m_placement = placement;
    controller->setWindowFlags((placement == Placement::ByTheItem ? Qt::Popup : Qt::Window)
                               | Qt::FramelessWindowHint);
    const Ui::WifiStatusViewController &ui = *controller->m_ui;
    connect(ui.openSpeedTest, &QAbstractButton::clicked, controller,
            &WifiStatusViewController::openMain);
    connect(ui.statusSettingButton, &QAbstractButton::clicked, controller, [controller, &ui] {
        QMenu *menu = controller->statusSettingMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(ui.statusSettingButton->mapToGlobal(QPoint(18, 18)));
    });
    return controller;
}

WifiStatusViewController::WifiStatusViewController(Services services, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::WifiStatusViewController>())
    , m_services(std::move(services))
    , m_quit(new QAction(this))
{
    m_ui->setupUi(this);
    // One Quit, shown in the settings menu and held by the popover itself: its key works while
    // the popover is open, as the application menu's works in the main window.
    m_quit->setShortcuts(QKeySequence::Quit);
    connect(m_quit, &QAction::triggered, this, &WifiStatusViewController::quitRequested);
    addAction(m_quit);
}

WifiStatusViewController::~WifiStatusViewController() = default;

void WifiStatusViewController::localizeCaptions()
{
    const std::pair<QLabel *, const char *> captions[] = {
        {m_ui->securityLabel, "Security"}, {m_ui->PHYLabel, "PHY"},
        {m_ui->countryLabel, "Country"},   {m_ui->LANLabel, "LAN"},
        {m_ui->gatewayLabel, "Gateway"},   {m_ui->WANLabel, "WAN"},
        {m_ui->RSSILabel, "RSSI"},         {m_ui->noiseLabel, "Noise"},
        {m_ui->TXRateLabel, "TXRate"},     {m_ui->channelLabel, "Channel"},
        {m_ui->bandLabel, "Band"},         {m_ui->widthLabel, "ChannelWidth"},
        {m_ui->DNSLabel, "DNS"},           {m_ui->networkUsageLabel, "NetworkUsage"},
    };
    for (const auto &[caption, key] : captions)
        caption->setText(text(key));
    m_ui->openSpeedTest->setText(text("OpenMain"));
}

void WifiStatusViewController::refreshStatus()
{
    const LinkDetailTexts texts = linkDetailTexts(m_services.sampler->latest());
    for (const auto &[value, text] : texts.inLabelsOf(*m_ui))
        value->setText(text);
    m_ui->DNSValue->setText(NetworkInfo::getDNSAddressesStr());

    showLocalAddresses(*m_services.networkInfo, m_ui->localIPValue, m_ui->gatewayIPValue);
}

void WifiStatusViewController::updateTraffic()
{
    const auto rates = trafficRates(m_services.sampler->latest());
    if (!rates) {
        refreshStatus();
        return;
    }
    m_ui->RXBytes->setText(rates->received);
    m_ui->RXUnit->clear();
    m_ui->TXBytes->setText(rates->sent);
    m_ui->TXUnit->clear();
    refreshStatus();
}

QMenu *WifiStatusViewController::statusSettingMenu()
{
    auto *menu = new QMenu(this);
    menu->addSeparator();
    // Its mnemonic opens the main window: Ctrl+P prints.
    menu->addAction(text("OpenMain"), this, &WifiStatusViewController::openMain);
    menu->addSeparator();
    QAction *login = menu->addAction(text("AutoLogin"));
    login->setObjectName(QStringLiteral("autoLoginItem"));
    login->setCheckable(true);
    // What the next login does, not the wish: the entry may not have been written.
    login->setChecked(m_services.loginItem.isEnabled());
    connect(login, &QAction::triggered, this, &WifiStatusViewController::autoLogin);
    menu->addSeparator();
    m_quit->setText(text("Quit"));
    menu->addAction(m_quit);
    return menu;
}

void WifiStatusViewController::autoLogin(bool checked)
{
    AutoLogin::set(checked, *m_services.defaults, m_services.loginItem);
}

void WifiStatusViewController::onNotificationAnswer(const QString &identifier,
                                                    const QString &action)
{
    if (identifier == u"AddAutoLogin" && action != u"default")
        AutoLogin::set(true, *m_services.defaults, m_services.loginItem);
}

void WifiStatusViewController::speedTestDidReceiveClientInfo(const QString &address,
                                                             const QString &provider)
{
    if (address.isEmpty())
        return;
    if (const std::optional<QString> shown = displayAddress(address))
        m_ui->publicIPValue->setText(*shown);
    m_ui->ispValue->setText(displayValue(provider));
}

void WifiStatusViewController::viewWillAppear()
{
    if (m_services.notifications && !m_answersNotifications) {
        m_answersNotifications = true;
        connect(m_services.notifications, &DesktopNotifications::actionInvoked, this,
                &WifiStatusViewController::onNotificationAnswer);
    }
    refreshStatus();
    showPublicAddress(*m_services.networkInfo, m_ui->publicIPValue);
    // The popover's tick is the link sampler's, so it shows what the tray item shows.
    if (!m_updateTimer)
        m_updateTimer = connect(m_services.sampler, &LinkSampler::sampled, this,
                                &WifiStatusViewController::updateTraffic);
}

void WifiStatusViewController::viewDidAppear()
{
    localizeCaptions();
    // Connected once, on the first appearance; delivered on this thread.
    connect(m_services.speedTest, &SpeedTestByOokla::speedTestDidReceiveClientInfo, this,
            &WifiStatusViewController::speedTestDidReceiveClientInfo, Qt::UniqueConnection);
    // One request per opening, after the connection so that no answer passes unseen, and none
    // while the engine's answer is fresh (the main window's preparation asks for it too).
    if (const auto client = m_services.speedTest->freshClientLocation())
        speedTestDidReceiveClientInfo(client->client_ip, client->isp);
    else
        m_services.speedTest->fetchClientConfig();
    activateWindow();
    raise();
}

void WifiStatusViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    viewWillAppear();
    Dispatch::mainAsync(this, [this] { viewDidAppear(); });
}

void WifiStatusViewController::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    disconnect(m_updateTimer);
}

void WifiStatusViewController::paintEvent(QPaintEvent *)
{
    // A popup without a border merges with the windows behind it: a line in the text colour,
    // faded into the background, rings it on a light palette and a dark one alike.
    QPainter painter(this);
    const QColor window = palette().color(QPalette::Window);
    QColor line = palette().color(QPalette::WindowText);
    line.setAlphaF(0.4f);
    painter.fillRect(rect(), window);
    painter.setPen(Color::over(line, window));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void WifiStatusViewController::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A window of its own sees no click outside it: leaving it (another window, the panel) is that
// click.
void WifiStatusViewController::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || m_placement != Placement::ByTheCompositor)
        return;
    // After the activation has moved on: hiding the window it leaves would move it again.
    Dispatch::mainAsync(this, [this] {
        if (isVisible() && !isActiveWindow())
            hide();
    });
}

} // namespace Linkpace
