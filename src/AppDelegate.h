#pragma once

#include "Controller/WifiStatusViewController.h"
#include "Platform/LoginItem.h"
#include "Util/SpeedTestByOokla.h"

#include <QAction>
#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

class QMainWindow;

namespace Linkpace {

class DesktopNotifications;
class HistoryStore;
class NetworkInfo;
class NetworkInfoDetector;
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
        // login, notifications, the popover's engine).
        WifiStatusViewController::Services shared;
        QDBusConnection bus = QDBusConnection(QString());
        UsageReporter *reporter = nullptr;
        NetworkInfoDetector *detector = nullptr; // may be absent
    };

    explicit AppDelegate(Services services, QObject *parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    void applicationDidBecomeActive();
    void applicationShouldTerminate();

    void openSpeedTest();
    void AddAutoLogin(bool checked);
    void geToPreferences();
    void saveAction();
    void togglePopover();

    // Builds a new tray item for the name (absent: "NA"), or hides the item while neither the
    // name nor the rates are to be shown.
    void setupStatusItem(const std::optional<QString> &name);
    // The 1-second tick.
    void updateStatusItem();

    HistoryStore &persistentContainer();
    QString userId() const { return m_userId; }
    QMainWindow *mainWindow() const { return m_mainWindow.get(); }
    QAction *addloginMenu() const { return m_addloginMenu; }
    StatusItem *statusItem() const { return m_statusItem.get(); }
    SystemStatusItemView *statusItemButton() const { return m_statusItemButton.get(); }
    WifiStatusViewController *popover() const { return m_popover.get(); }
    const QTimer &updateTimer() const { return m_updateTimer; }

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
    std::optional<QString> currentSsid() const;

    Services m_services;
    QString m_userId;
    std::unique_ptr<QMainWindow> m_mainWindow;
    QPointer<QAction> m_addloginMenu;
    QTimer m_updateTimer;
    std::unique_ptr<SystemStatusItemView> m_statusItemButton;
    std::unique_ptr<StatusItem> m_statusItem;
    std::unique_ptr<WifiStatusViewController> m_popover;
};

} // namespace Linkpace
