// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiStatusViewController.h"

#include "LinkAddresses.h"
#include "LinkDetailTexts.h"
#include "TrafficRates.h"

#include "Basics/Color.h"
#include "Basics/LocalizedText.h"
#include "Basics/OutsideText.h"
#include "Widgets/LayoutLoader.h"
#include "Platform/AutoLogin.h"
#include "Platform/Console.h"
#include "Platform/DesktopNotifications.h"
#include "Platform/Dispatch.h"
#include "Platform/UserDefaults.h"
#include "Link/LinkSampler.h"
#include "Link/NetworkInfo.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>

#include <cstdlib>

namespace Linkpace {

namespace {

// Caption outlets and their keys.
constexpr std::pair<const char *, const char *> kCaptions[] = {
    {"securityLabel", "Security"}, {"PHYLabel", "PHY"},
    {"countryLabel", "Country"},   {"LANLabel", "LAN"},
    {"gatewayLabel", "Gateway"},   {"WANLabel", "WAN"},
    {"RSSILabel", "RSSI"},         {"noiseLabel", "Noise"},
    {"TXRateLabel", "TXRate"},     {"channelLabel", "Channel"},
    {"bandLabel", "Band"},         {"widthLabel", "ChannelWidth"},
    {"DNSLabel", "DNS"},           {"networkUsageLabel", "NetworkUsage"},
};

QString text(const char *key)
{
    return Localizable::text(QString::fromLatin1(key));
}

} // namespace

WifiStatusViewController::Placement
WifiStatusViewController::placementFor(const QString &platformName)
{
    return platformName.startsWith(u"wayland") ? Placement::ByTheCompositor
                                               : Placement::ByTheItem;
}

WifiStatusViewController *WifiStatusViewController::fromStoryboard(Services services,
                                                                   Placement placement)
{
    LayoutLoader loader;
    loader.registerClass(QStringLiteral("WifiStatusViewController"), [&services](QWidget *parent) {
        return new WifiStatusViewController(std::move(services), parent);
    });
    auto *controller = qobject_cast<WifiStatusViewController *>(
        loader.load(QStringLiteral("WifiStatusViewController")));
    if (!controller) {
        Console::print(
            QStringLiteral("Why cant i find WifiStatusViewController? - Check Main.storyboard"));
        std::abort();
    }
    controller->m_placement = placement;
    controller->setWindowFlags((placement == Placement::ByTheItem ? Qt::Popup : Qt::Window)
                               | Qt::FramelessWindowHint);
    connect(controller->findChild<QAbstractButton *>(QStringLiteral("openSpeedTest")),
            &QAbstractButton::clicked, controller, &WifiStatusViewController::openMain);
    auto *settings =
        controller->findChild<QAbstractButton *>(QStringLiteral("statusSettingButton"));
    connect(settings, &QAbstractButton::clicked, controller, [controller, settings] {
        QMenu *menu = controller->statusSettingMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(settings->mapToGlobal(QPoint(18, 18)));
    });
    return controller;
}

WifiStatusViewController::WifiStatusViewController(Services services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_quit(new QAction(this))
{
    // One Quit, shown in the settings menu and held by the popover itself: its key works while
    // the popover is open, as the application menu's works in the main window.
    m_quit->setShortcuts(QKeySequence::Quit);
    connect(m_quit, &QAction::triggered, this, &WifiStatusViewController::quitRequested);
    addAction(m_quit);
}

QLabel *WifiStatusViewController::outlet(const char *name) const
{
    return findChild<QLabel *>(QLatin1String(name));
}

void WifiStatusViewController::setText(const char *outletName, const QString &value)
{
    if (QLabel *label = outlet(outletName))
        label->setText(value);
}

void WifiStatusViewController::localizeCaptions()
{
    for (const auto &[outletName, key] : kCaptions)
        setText(outletName, text(key));
    if (auto *button = findChild<QAbstractButton *>(QStringLiteral("openSpeedTest")))
        button->setText(text("OpenMain"));
}

void WifiStatusViewController::refreshStatus()
{
    for (const auto &[outletName, value] : linkDetailTexts(m_services.sampler->latest()))
        setText(outletName, value);
    setText("DNSValue", NetworkInfo::getDNSAddressesStr());

    showLocalAddresses(*m_services.networkInfo, this);
}

void WifiStatusViewController::updateTraffic()
{
    const auto rates = trafficRates(m_services.sampler->latest());
    if (!rates) {
        refreshStatus();
        return;
    }
    setText("RXBytes", rates->received);
    setText("RXUnit", QString());
    setText("TXBytes", rates->sent);
    setText("TXUnit", QString());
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
    setText("publicIPValue", displayValue(address));
    setText("ispValue", displayValue(provider));
}

void WifiStatusViewController::viewWillAppear()
{
    if (m_services.notifications && !m_answersNotifications) {
        m_answersNotifications = true;
        connect(m_services.notifications, &DesktopNotifications::actionInvoked, this,
                &WifiStatusViewController::onNotificationAnswer);
    }
    refreshStatus();
    showPublicAddress(*m_services.networkInfo, this);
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
