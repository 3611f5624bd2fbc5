// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MainWindow/LinkpaceViewController.h"
#include "Platform/LoginItem.h"
#include "SpeedTest/SpeedTestByOokla.h"
#include "Tray/WifiStatusViewController.h"

#include <QAction>
#include <QDBusConnection>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QMainWindow;

namespace Linkpace {

class DesktopNotifications;
class HistoryStore;
class LinkSampler;
class NetworkInfo;
class NetworkInfoDetector;
class PreferencesWindowController;
class StatusItem;
class SystemStatusItemView;
class UsageReporter;
class UserDefaults;
class WifiClient;

// The application's delegate: the launch sequence, the tray item with its popover and its
// 1-second tick, launch at login, the joined network's changes and the application menu.
class AppDelegate final : public QObject
{
    Q_OBJECT

public:
    // Everything the delegate works with; the application's own in the running program.
    struct Services
    {
        // What the delegate shares with its popover (Wi-Fi, link facade, settings, launch at
        // login, notifications, the speed-test engine).
        WifiStatusViewController::Services shared;
        QDBusConnection bus = QDBusConnection(QString());
        UsageReporter *reporter = nullptr;
        NetworkInfoDetector *detector = nullptr; // may be absent
        HistoryStore *history = nullptr;
        // The windows and views the main window opens.
        LinkpaceViewController::Factories mainWindowFactories;

        // The running program's: the shared instances, the session bus, and `sampler`.
        static Services standard(LinkSampler *sampler);
    };

    explicit AppDelegate(Services services, QObject *parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    // A later start, or Reopen over the bus: reopen as the windows the user sees say.
    void reopen();
    void applicationDidBecomeActive();
    void applicationShouldTerminate();

    void openSpeedTest();
    void AddAutoLogin(bool checked);
    void geToPreferences();
    void saveAction();
    void togglePopover();

    // Lays the tray item out anew for the name (absent: "NA"), making it when there is none yet,
    // or hides it while neither the name nor the rates are to be shown.
    void setupStatusItem(const std::optional<QString> &name);
    // Every link sample (once a second): the item's texts.
    void updateStatusItem();

    HistoryStore &persistentContainer();
    QString userId() const { return m_userId; }
    QMainWindow *mainWindow() const { return m_mainWindow.get(); }
    LinkpaceViewController *mainViewController() const { return m_mainViewController; }
    QAction *addloginMenu() const { return m_addloginMenu; }
    StatusItem *statusItem() const { return m_statusItem.get(); }
    SystemStatusItemView *statusItemButton() const { return m_statusItemButton.get(); }
    WifiStatusViewController *popover() const { return m_popover.get(); }

public Q_SLOTS:
    // The Wi-Fi client's SSID changes, connected at launch when their monitoring starts.
    void ssidDidChangeForWiFiInterfaceWithName(const QString &interfaceName);

Q_SIGNALS:
    // A second of the main window's Wi-Fi details is due (after the joined network changed).
    void wifiDetailsRefreshRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMainWindow();
    // A warning over the main window, in plain text.
    void showAlert(const QString &text);
    void linkSampled();

    Services m_services;
    QString m_userId;
    std::unique_ptr<QMainWindow> m_mainWindow;
    LinkpaceViewController *m_mainViewController = nullptr; // owned by m_mainWindow
    QPointer<QAction> m_addloginMenu;
    // The joined network changed, or the program started: the next sample's name lays the tray
    // item out.
    bool m_setupOnSample = false;
    std::unique_ptr<SystemStatusItemView> m_statusItemButton;
    std::unique_ptr<StatusItem> m_statusItem;
    std::unique_ptr<WifiStatusViewController> m_popover;
    std::unique_ptr<PreferencesWindowController> m_preferencesWindow; // made at its first use
};

} // namespace Linkpace
