// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/LoginItem.h"
#include "SpeedTest/SpeedTestByOokla.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QMenu;

namespace Ui {
class WifiStatusViewController;
}

namespace Linkpace {

class DesktopNotifications;
class LinkSampler;
class NetworkInfo;
class UserDefaults;
class WifiClient;

// The popover under the tray item: the current link, the addresses behind it, the live traffic
// and a settings menu. A frameless popup; made once, shown and hidden with the tray item.
class WifiStatusViewController final : public QWidget
{
    Q_OBJECT

public:
    // What the popover reads and writes; the application's own in the running program.
    struct Services
    {
        WifiClient *wifi = nullptr;
        NetworkInfo *networkInfo = nullptr;
        LinkSampler *sampler = nullptr; // the link's values and traffic, read once a second
        UserDefaults *defaults = nullptr;
        LoginItem loginItem;
        DesktopNotifications *notifications = nullptr; // may be absent
        SpeedTestByOokla *speedTest = nullptr; // the application's engine: the client information
    };

    // Where the popover opens. By the tray item, as a popup (it closes on a click outside it),
    // where the platform lets a window choose its place; where it does not (Wayland: the
    // compositor places every top-level window, and a popup hangs only from a window of ours,
    // never from the panel's item), as a window of its own that closes once it loses the focus.
    enum class Placement { ByTheItem, ByTheCompositor };
    static Placement placementFor(const QString &platformName);

    // The controller with its form, placed and with its buttons connected.
    static WifiStatusViewController *
    fromStoryboard(Services services,
                   Placement placement = placementFor(QGuiApplication::platformName()));

    WifiStatusViewController(Services services, QWidget *parent);
    ~WifiStatusViewController() override;

    SpeedTestByOokla &speedTest() { return *m_services.speedTest; }
    // Following the link sampler (while shown).
    bool isTicking() const { return bool(m_updateTimer); }

    void localizeCaptions();
    void refreshStatus();
    void updateTraffic();
    // The settings menu (built anew on every click; the caller owns and shows it).
    QMenu *statusSettingMenu();
    void autoLogin(bool checked);

    // The engine's fresh client information, the only engine signal that matters here; runs on
    // the popover's thread.
    void speedTestDidReceiveClientInfo(const QString &address, const QString &provider);

Q_SIGNALS:
    // The user asked for the main window.
    void openMain();
    // The user chose Quit.
    void quitRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void viewWillAppear();
    void viewDidAppear();
    void onNotificationAnswer(const QString &identifier, const QString &action);

    std::unique_ptr<Ui::WifiStatusViewController> m_ui;
    Services m_services;
    QAction *m_quit;
    Placement m_placement = Placement::ByTheItem;
    QMetaObject::Connection m_updateTimer;
    bool m_answersNotifications = false;
};

} // namespace Linkpace
