// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppDelegate.h"

#include "Basics/LocalizedText.h"
#include "History/HistoryStore.h"
#include "Link/LinkSampler.h"
#include "Link/NetworkInfo.h"
#include "Link/NetworkInfoDetector.h"
#include "Platform/AppIdentity.h"
#include "Platform/AutoLogin.h"
#include "Platform/Console.h"
#include "Platform/DesktopNotifications.h"
#include "Platform/Dispatch.h"
#include "Platform/InterfaceCounters.h"
#include "Platform/Settings.h"
#include "Platform/UsageReporter.h"
#include "Preferences/PreferencesWindowController.h"
#include "Promotion/ADBannerView.h"
#include "Promotion/referiOSViewController.h"
#include "Scanner/Window/WiFiInspectorWindowController.h"
#include "Tray/StatusItem.h"
#include "Tray/SystemStatusItemView.h"
#include "Tray/TrafficRates.h"
#include "Tray/WifiStatusViewController.h"
#include "Widgets/ApplicationWindows.h"
#include "Wifi/WifiClient.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QUuid>

namespace Linkpace {

AppDelegate::Services AppDelegate::Services::standard(LinkSampler *sampler)
{
    return {{&WifiClient::shared(), &NetworkInfo::sharedInstance(), sampler,
             &UserDefaults::standard(), LoginItem::standard(), &DesktopNotifications::shared(),
             &SpeedTestByOokla::shared()},
            QDBusConnection::sessionBus(),
            &UsageReporter::shared(),
            &NetworkInfoDetector::shared(),
            &HistoryStore::shared(),
            {[](std::function<void()> closed) {
                 auto *window = new WiFiInspectorWindowController(
                     WiFiInspectorWindowController::Services::standard());
                 QObject::connect(window, &WiFiInspectorWindowController::wifiInspectorClosed,
                                  window, std::move(closed));
                 return static_cast<QWidget *>(window);
             },
             [] { return static_cast<QWidget *>(new ADBannerView()); },
             [] { return (new referiOSViewController(qApp))->view(); }}};
}

AppDelegate::AppDelegate(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    connect(m_services.shared.sampler, &LinkSampler::sampled, this, &AppDelegate::linkSampled);
    buildMainWindow();
    // Settings are saved from any thread; the alert is shown on the main one.
    m_services.shared.defaults->setUnwritableHandler([self = QPointer(this)](const QString &path) {
        Dispatch::mainAsync([self, path] {
            if (self)
                self->showAlert(Localizable::text(QStringLiteral("SettingsUnwritable"))
                                + QStringLiteral("\n\n") + path);
        });
    });
}

AppDelegate::~AppDelegate()
{
    m_services.shared.defaults->setUnwritableHandler({});
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The popover grows as its values arrive (the public address comes late): it stays under the
    // tray item and on the screen.
    if (watched == m_popover.get() && event->type() == QEvent::Resize && m_statusItem)
        m_popover->move(m_statusItem->popoverAnchor(m_popover->size()));
    return QObject::eventFilter(watched, event);
}

void AppDelegate::buildMainWindow()
{
    m_mainWindow = std::make_unique<QMainWindow>();
    m_mainWindow->setObjectName(QStringLiteral("LinkpaceWindow"));
    // The items' mnemonics come with their texts; the menu's is Alt+L.
    QMenuBar *menuBar = m_mainWindow->menuBar();
    QMenu *menu = menuBar->addMenu(u'&' + kApplicationDisplayName);
    m_addloginMenu = menu->addAction(Localizable::text(QStringLiteral("AutoLogin")));
    m_addloginMenu->setObjectName(QStringLiteral("addloginMenu"));
    m_addloginMenu->setCheckable(true);
    connect(m_addloginMenu, &QAction::triggered, this, &AppDelegate::AddAutoLogin);
    menu->addAction(Localizable::text(QStringLiteral("Preferences")), QKeySequence::Preferences,
                    this, &AppDelegate::geToPreferences);
    menu->addAction(Localizable::text(QStringLiteral("Save")), this, &AppDelegate::saveAction);
    menu->addSeparator();
    menu->addAction(Localizable::text(QStringLiteral("Quit")), QKeySequence::Quit, qApp,
                    &QCoreApplication::quit);
    // F10 opens the menu, as in GNOME's and KDE's applications.
    connect(new QShortcut(QKeySequence(Qt::Key_F10), m_mainWindow.get()), &QShortcut::activated,
            menuBar, [menuBar, menu] { menuBar->setActiveAction(menu->menuAction()); });

    LinkpaceViewController::Services window {
        m_services.shared,
        m_services.reporter,
        [this](const std::optional<QString> &name) { setupStatusItem(name); },
        [this] { return m_statusItem && m_statusItem->hasHost(); },
        m_services.mainWindowFactories,
        m_services.history,
        [] { return std::make_unique<RtnetlinkCounters>(); },
    };
    m_mainViewController =
        LinkpaceViewController::fromStoryboard(std::move(window), m_mainWindow.get());
    m_mainWindow->setCentralWidget(m_mainViewController);
    connect(this, &AppDelegate::wifiDetailsRefreshRequested, m_mainViewController,
            &LinkpaceViewController::refreshWifiDetails);
}

void AppDelegate::applicationDidFinishLaunching()
{
    // 1. The reachability watch.
    if (m_services.detector)
        m_services.detector->startMonitoring();

    // 2. The installation's user id, made once.
    UserDefaults &defaults = *m_services.shared.defaults;
    Settings &settings = Settings::of(defaults);
    if (!settings.uuid()) {
        settings.setUuid(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        if (!settings.synchronize())
            Console::print(QStringLiteral("The user id could not be saved: this run keeps it, the "
                                          "next start makes another."));
    }
    m_userId = settings.uuid().value_or(QString());

    // 3. Usage reporting, local only; the service's secret is a setting of the build.
    UsageReporter &reporter = *m_services.reporter;
    reporter.start(settings.usageReporterAppSecret().value_or(QString()),
                   {UsageReporter::Service::Analytics, UsageReporter::Service::Crashes});
    reporter.setUserId(m_userId);
    const QString language = QLocale().name().section(u'_', 0, 0);
    reporter.setCountryCode(language.isEmpty() || language == u"C" ? std::nullopt
                                                                   : std::optional(language));
    reporter.trackEvent(QStringLiteral("App_Launch"));

    // 4. Changes of the joined network.
    QString error;
    WifiClient *wifi = m_services.shared.wifi;
    if (wifi->startMonitoringEventWithType(CWEventType::SSIDDidChange, &error))
        connect(wifi, &WifiClient::ssidDidChangeForWiFiInterfaceWithName, this,
                &AppDelegate::ssidDidChangeForWiFiInterfaceWithName);
    else
        Console::debugPrint(QStringLiteral("Ooops! Something went wrong: ") + error);

    // 5. The tray item, 6. its popover. The name comes with the first link sample, which the
    // sampler takes as soon as it starts.
    setupStatusItem(m_services.shared.sampler->latest().ssid().value_or(QString()));
    m_setupOnSample = settings.displayStatusBar();
    m_popover.reset(WifiStatusViewController::fromStoryboard(m_services.shared));
    m_popover->installEventFilter(this);
    connect(m_popover.get(), &WifiStatusViewController::openMain, this,
            &AppDelegate::openSpeedTest);
    connect(m_popover.get(), &WifiStatusViewController::quitRequested, qApp,
            &QCoreApplication::quit);

    // 7.-9. Launch at login, and a launcher of ours told to go.
    const bool launcherRunning = LoginItem::isHelperRunning(m_services.bus);
    AutoLogin::apply(defaults, m_services.shared.loginItem);
    if (launcherRunning)
        LoginItem::postKillLauncher(m_services.bus);

    // 10. The tray item's tick: the link sampler's, shared with every view.
    m_services.shared.sampler->start();
}

void AppDelegate::linkSampled()
{
    if (std::exchange(m_setupOnSample, false))
        setupStatusItem(m_services.shared.sampler->latest().ssid().value_or(QString()));
    updateStatusItem();
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    if (hasVisibleWindows) {
        for (QWidget *window : visibleApplicationWindows())
            window->raise();
    } else {
        openSpeedTest();
    }
    return true;
}

void AppDelegate::reopen()
{
    applicationShouldHandleReopen(!visibleApplicationWindows().isEmpty());
}

void AppDelegate::applicationDidBecomeActive()
{
    // The mark tells what the next login does: the autostart entry, not the wish, which a
    // folder that cannot be written leaves unfulfilled.
    if (m_addloginMenu)
        m_addloginMenu->setChecked(m_services.shared.loginItem.isEnabled());
}

void AppDelegate::applicationShouldTerminate()
{
    m_services.shared.sampler->stop();
}

void AppDelegate::openSpeedTest()
{
    if (!m_mainWindow->isVisible())
        fitOnScreen(m_mainWindow.get());
    m_mainWindow->show();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}

void AppDelegate::AddAutoLogin(bool checked)
{
    AutoLogin::set(checked, *m_services.shared.defaults, m_services.shared.loginItem);
    // The click checked the item already; it shows what was done.
    if (m_addloginMenu)
        m_addloginMenu->setChecked(m_services.shared.loginItem.isEnabled());
}

void AppDelegate::geToPreferences()
{
    if (!m_preferencesWindow)
        m_preferencesWindow =
            std::make_unique<PreferencesWindowController>(*m_services.shared.defaults);
    if (!m_preferencesWindow->isVisible())
        fitOnScreen(m_preferencesWindow.get());
    m_preferencesWindow->show();
    m_preferencesWindow->raise();
    m_preferencesWindow->activateWindow();
}

void AppDelegate::saveAction()
{
    HistoryStore &store = persistentContainer();
    if (!store.hasChanges() || store.save())
        return;
    // The records stay pending for the next save.
    showAlert(store.lastError());
}

void AppDelegate::showAlert(const QString &text)
{
    // Shown, not waited on.
    auto *alert = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(),
                                  text, QMessageBox::Ok, m_mainWindow.get());
    alert->setTextFormat(Qt::PlainText);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
}

void AppDelegate::togglePopover()
{
    if (m_popover->isVisible()) {
        m_popover->hide();
        return;
    }
    if (!m_statusItem)
        return;
    // Measured with its captions and values in, so that it opens at its final size.
    m_popover->localizeCaptions();
    m_popover->refreshStatus();
    m_popover->adjustSize();
    m_popover->move(m_statusItem->popoverAnchor(m_popover->size()));
    m_popover->show();
}

void AppDelegate::setupStatusItem(const std::optional<QString> &name)
{
    const Settings &settings = Settings::of(*m_services.shared.defaults);
    const bool showName = settings.displayStatusBar();
    const bool showRates = settings.displayLinkpaceStatusBar();
    if (!showName && !showRates) {
        if (m_statusItem)
            m_statusItem->setVisible(false);
        return;
    }
    m_statusItemButton = std::make_unique<SystemStatusItemView>();
    QPointer<SystemStatusItemView> built(m_statusItemButton.get());
    const QString na = QStringLiteral("NA");
    m_statusItemButton->update(name.value_or(na), na, na, [this, built, showName, showRates] {
        if (!built)
            return; // a later call has built another
        built->ssidLabel()->setHidden(!showName);
        built->detailsStack()->setHidden(!showRates);
        const int length = built->preferredSize().width();
        // One item, changed in place: a new one would leave the panel and come back elsewhere.
        if (m_statusItem) {
            m_statusItem->setView(built, length);
        } else {
            m_statusItem = std::make_unique<StatusItem>(built, length, m_services.bus);
            connect(m_statusItem.get(), &StatusItem::activated, this, &AppDelegate::togglePopover);
            // The popover's settings menu, also on a right click on the item.
            m_statusItem->setMenu([this]() -> QMenu * {
                return m_popover ? m_popover->statusSettingMenu() : nullptr;
            });
        }
        m_statusItem->setVisible(true);
    });
}

void AppDelegate::updateStatusItem()
{
    if (!m_statusItem)
        return;
    const Settings &settings = Settings::of(*m_services.shared.defaults);
    m_statusItem->setVisible(settings.displayStatusBar() || settings.displayLinkpaceStatusBar());
    if (!m_statusItem->isVisible())
        return;
    const LinkSample &sample = m_services.shared.sampler->latest();
    m_statusItem->setSample(sample);
    const QString ssid = sample.ssid().value_or(QString());
    const auto rates = trafficRates(sample);
    if (!rates) {
        m_statusItem->redraw(); // the signal still moves
        return;
    }
    QPointer<StatusItem> item(m_statusItem.get());
    m_statusItemButton->update(ssid, rates->sent, rates->received, [item] {
        if (item)
            item->redraw();
    });
}

void AppDelegate::ssidDidChangeForWiFiInterfaceWithName(const QString &)
{
    // On the main thread. The new name is read off it by the link sampler, whose next sample lays
    // the tray item out.
    m_setupOnSample =
        m_setupOnSample || Settings::of(*m_services.shared.defaults).displayStatusBar();
    m_services.shared.sampler->sampleNow();
    Dispatch::mainAfter(1000, this, [this] { Q_EMIT wifiDetailsRefreshRequested(); });
}

HistoryStore &AppDelegate::persistentContainer()
{
    return *m_services.history;
}

} // namespace Linkpace
