// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppWorld.h"
#include "Basics/Color.h"
#include "Basics/LocalizedText.h"
#include "Basics/OutsideText.h"
#include "ConsoleCapture.h"
#include "History/HistoryStore.h"
#include "History/SaveHistory.h"
#include "Link/LinkSampler.h"
#include "Link/NetworkInfo.h"
#include "LocalHttpServer.h"
#include "Platform/AppIdentity.h"
#include "Platform/AutoLogin.h"
#include "Platform/DesktopNotifications.h"
#include "Platform/Dispatch.h"
#include "Platform/UsageReporter.h"
#include "Platform/UserDefaults.h"
#include "PrivateBus.h"
#include "Scanner/Records/WifiDiscovery.h"
#include "SceneClient.h"
#include "ScriptedCounters.h"
#include "TestNotificationService.h"
#include "Tray/StatusItem.h"
#include "Tray/SystemStatusItemView.h"
#include "Tray/WifiStatusViewController.h"
#include "TrayHost.h"
#include "ValueLook.h"
#include "Wifi/WifiClient.h"
#include "Wifi/WifiInterface.h"

#include <QAbstractButton>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>

using namespace Linkpace;

namespace {

using World = AppTests::AppWorld;

QLabel *outlet(const QWidget *popover, const char *name)
{
    return popover->findChild<QLabel *>(QLatin1String(name));
}

QLabel *outlet(const std::unique_ptr<WifiStatusViewController> &popover, const char *name)
{
    return outlet(popover.get(), name);
}

// Counts a widget's resizes from the moment it is shown.
struct ResizesWhileShown : QObject
{
    int count = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && static_cast<QWidget *>(watched)->isVisible())
            ++count;
        return false;
    }
};

} // namespace

class tst_AppDelegate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theUserIdIsMadeOnceAndReported()
    {
        World world;
        QString first;
        {
            AppDelegate delegate(world.services());
            delegate.applicationDidFinishLaunching();
            first = delegate.userId();
        }
        QVERIFY(QUuid::fromString(first).isNull() == false);
        QCOMPARE(first, first.toUpper());
        AppDelegate again(world.services());
        again.applicationDidFinishLaunching();
        QCOMPARE(again.userId(), first);

        QFile usage(world.reporter.path());
        QVERIFY(usage.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = usage.readAll().trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].contains("\"event\":\"App_Launch\""));
        QVERIFY(lines[0].contains(first.toUtf8()));
    }

    void launchAtLoginFollowsTheSetting()
    {
        World world;
        const QString entry = world.dir.filePath("config/autostart/org.linkpace.Linkpace.desktop");
        world.defaults.set("AutoLogin", true);
        {
            AppDelegate delegate(world.services());
            delegate.applicationDidFinishLaunching();
            QVERIFY(QFile::exists(entry));
            delegate.applicationDidBecomeActive();
            QVERIFY(delegate.addloginMenu()->isChecked());
            delegate.addloginMenu()->trigger(); // off
            QVERIFY(!QFile::exists(entry));
            QCOMPARE(world.defaults.boolForKey("AutoLogin"), false);
        }
        AppDelegate later(world.services());
        later.applicationDidFinishLaunching();
        QVERIFY(!QFile::exists(entry));
    }

    void aRunningLauncherIsToldToGo()
    {
        World world;
        QDBusConnection launcher = world.bus.connect("launcher");
        QVERIFY(launcher.registerService(LoginItem::helperServiceName()));
        QSignalSpy killed(this, &tst_AppDelegate::launcherKilled);
        QVERIFY(launcher.connect(QString(), "/org/linkpace/Linkpace", kApplicationId,
                                 "KillLauncher", this, SIGNAL(launcherKilled(QString))));
        QVERIFY(launcher.interface()->isServiceRegistered(LoginItem::helperServiceName()).value());
        AppDelegate delegate(world.services());
        delegate
            .applicationDidFinishLaunching(); // AutoLogin is off: the launcher goes all the same
        QTRY_COMPARE(killed.size(), 1);
    }

    void statusItemCombinations_data()
    {
        QTest::addColumn<bool>("name");
        QTest::addColumn<bool>("rates");
        QTest::addColumn<int>("allowance"); // -1: no item
        QTest::newRow("neither") << false << false << -1;
        QTest::newRow("name") << true << false << 23;
        QTest::newRow("rates") << false << true << 85;
        QTest::newRow("both") << true << true << 85;
    }

    void statusItemCombinations()
    {
        QFETCH(bool, name);
        QFETCH(bool, rates);
        QFETCH(int, allowance);
        World world;
        world.defaults.set("DisplayStatusBar", name);
        world.defaults.set("DisplayLinkpaceStatusBar", rates);
        AppDelegate delegate(world.services());
        delegate.applicationDidFinishLaunching();
        if (allowance < 0) {
            QCoreApplication::processEvents();
            QCOMPARE(delegate.statusItem(), nullptr);
            QVERIFY(world.sampler.isRunning()); // the tick runs and does nothing
            delegate.updateStatusItem();
            QCOMPARE(delegate.statusItem(), nullptr);
            return;
        }
        QTRY_VERIFY(delegate.statusItem());
        // The first sample brings the name and the first (empty) interval.
        QTRY_COMPARE(delegate.statusItemButton()->uploadLabel()->text(), "0 bytes/s");
        SystemStatusItemView *view = delegate.statusItemButton();
        QCOMPARE(view->ssidLabel()->text(), displayText("Lindgren-Home"));
        QCOMPARE(view->ssidLabel()->isHidden(), !name);
        QCOMPARE(view->detailsStack()->isHidden(), !rates);
        const int nameWidth = name ? view->ssidLabel()->sizeHint().width() : 0;
        QCOMPARE(delegate.statusItem()->length(), nameWidth + allowance);
        QVERIFY(delegate.statusItem()->isVisible());
        QVERIFY(delegate.statusItem()->toolTip().contains(name ? "Lindgren-Home" : "0 bytes/s"));

        // The tick: texts only, the length stays.
        const int length = delegate.statusItem()->length();
        world.sampler.sampleNow();
        QTRY_COMPARE(view->downloadLabel()->text(), "2 KB/s");
        QCOMPARE(view->uploadLabel()->text(), "1.5 MB/s");
        QCOMPARE(delegate.statusItem()->length(), length);
        QStringList label; // the panel's text, as the settings choose
        if (name)
            label << displayText("Lindgren-Home");
        if (rates)
            label << "↑ 1.5 MB/s ↓ 2 KB/s";
        QCOMPARE(delegate.statusItem()->label(), label.join(' '));

        // Both off: the item hides at the next tick and setup makes no new one.
        world.defaults.set("DisplayStatusBar", false);
        world.defaults.set("DisplayLinkpaceStatusBar", false);
        delegate.updateStatusItem();
        QVERIFY(!delegate.statusItem()->isVisible());
    }

    void ssidChangesRebuildOnlyAShownName_data()
    {
        QTest::addColumn<bool>("name");
        QTest::newRow("name shown") << true;
        QTest::newRow("rates only") << false;
    }

    // The radio roams at 0.3 s, leaves at 1.0 s and joins at 1.7 s. The scanner, made on the same
    // client after launch as in the program, takes nothing away from the delegate.
    void ssidChangesRebuildOnlyAShownName()
    {
        QFETCH(bool, name);
        World world(LINKPACE_FIXTURES "/wifi-scene-roaming.json");
        world.defaults.set("DisplayStatusBar", name);
        world.defaults.set("DisplayLinkpaceStatusBar", true);
        AppDelegate delegate(world.services());
        QSignalSpy refreshes(&delegate, &AppDelegate::wifiDetailsRefreshRequested);
        delegate.applicationDidFinishLaunching();
        QTRY_VERIFY(delegate.statusItem());
        QTRY_COMPARE(delegate.statusItemButton()->uploadLabel()->text(), "0 bytes/s");
        const StatusItem *before = delegate.statusItem();
        // Watched by a guard, not by address: a later view may be made where a freed one was.
        QPointer<SystemStatusItemView> beforeView = delegate.statusItemButton();
        WifiDiscovery scanner(*world.wifi, VendorList());
        QVERIFY(refreshes.wait(5000)); // a second after the change
        // Laid out anew for the name (the new name comes with the sampler's next reading, which
        // a loaded machine may deliver after the refresh), in the same tray item.
        if (name)
            QTRY_VERIFY(beforeView.isNull());
        else
            QVERIFY(!beforeView.isNull());
        QCOMPARE(delegate.statusItem(), before);
    }

    // A change of the joined network refreshes the main window once, a second later: one
    // question for the public address.
    void aNetworkChangeRefreshesOnce()
    {
        LocalHttpServer echo;
        QVERIFY(echo.listen(QHostAddress::LocalHost));
        echo.setHandler([](const LocalHttpServer::Request &) {
            return LocalHttpServer::answer("203.0.113.9");
        });
        World world(LINKPACE_SOURCE_DIR "/scenes/demo-home.json", QUrl(echo.baseUrl() + "/"));
        AppDelegate delegate(world.services());
        delegate.applicationDidFinishLaunching();
        QTRY_VERIFY(world.sampler.latest().number > 0);
        QCOMPARE(echo.requests().size(), 0);

        Q_EMIT world.wifi->ssidDidChangeForWiFiInterfaceWithName("wlan0");
        // Started after the refreshes the change set off, due after them.
        bool refreshed = false;
        Dispatch::mainAfter(1000, this, [&refreshed] { refreshed = true; });
        QTRY_VERIFY(refreshed);
        // The test's own question goes out after the refreshes' on the same session.
        std::atomic<bool> answered = false;
        world.networkInfo.getPublicIPAddress(
            [&answered](const std::optional<QString> &) { answered = true; });
        QTRY_VERIFY(answered);
        QCOMPARE(echo.requests().size(), 2);
        QTRY_COMPARE(outlet(delegate.mainViewController(), "publicIPValue")->text(),
                     QStringLiteral("203.0.113.9"));
    }

    // Without monitoring the delegate does not listen: an event sent all the same is not
    // handled.
    void aRefusedWatchConnectsNothing()
    {
        World world(LINKPACE_FIXTURES "/scenes/no-interface.json");
        world.defaults.set("DisplayStatusBar", true);
        AppDelegate delegate(world.services());
        QSignalSpy refreshes(&delegate, &AppDelegate::wifiDetailsRefreshRequested);
        delegate.applicationDidFinishLaunching();
        Q_EMIT world.wifi->ssidDidChangeForWiFiInterfaceWithName("wlan0");
        QVERIFY(!refreshes.wait(2000)); // a handled change asks for one a second later
    }

    // The popover is framed: its edge stands out from its inside and from what lies behind.
    void thePopoverHasAFrame()
    {
        World world;
        AppDelegate delegate(world.services());
        delegate.applicationDidFinishLaunching();
        WifiStatusViewController *popover = delegate.popover();
        QVERIFY(popover);
        popover->adjustSize();
        QImage picture(popover->size(), QImage::Format_ARGB32);
        picture.fill(popover->palette().color(QPalette::Window));
        popover->render(&picture, {}, {}, QWidget::DrawWindowBackground);
        const QRect area = picture.rect();
        const QColor inside = picture.pixelColor(area.center().x(), 2);
        for (const QPoint edge :
             {QPoint(0, area.center().y()), QPoint(area.right(), area.center().y()),
              QPoint(area.center().x(), 0), QPoint(area.center().x(), area.bottom())})
            QVERIFY(Color::contrastRatio(picture.pixelColor(edge), inside) > 1.5);
    }

    void thePopoverShowsTheLink()
    {
        World world;
        AppDelegate delegate(world.services());
        delegate.applicationDidFinishLaunching();
        WifiStatusViewController *popover = delegate.popover();
        QVERIFY(popover);
        QTRY_COMPARE(world.sampler.latest().number, 1u);
        popover->localizeCaptions();
        popover->refreshStatus();
        const auto interface = world.wifi->interface();
        QCOMPARE(outlet(popover, "securityLabel")->text(), "Security");
        QCOMPARE(outlet(popover, "BSSIDValue")->text(), "3c:37:86:10:20:31");
        QCOMPARE(outlet(popover, "macaddressValue")->text(), "02:6c:70:00:00:01");
        QCOMPARE(outlet(popover, "PHYValue")->text(), "802.11ac");
        QCOMPARE(outlet(popover, "channelValue")->text(), "36");
        QCOMPARE(outlet(popover, "bandValue")->text(), "5 GHz");
        QCOMPARE(outlet(popover, "widthValue")->text(), "80 MHz");
        QCOMPARE(outlet(popover, "RSSIValue")->text(),
                 QStringLiteral("%1 dBm").arg(interface->rssiValue().value()));
        QCOMPARE(outlet(popover, "TXRateValue")->text(), "866.7 Mbps");
        QCOMPARE(outlet(popover, "securityValue")->text(), "WPA2/WPA3 Personal");
        QVERIFY(outlet(popover, "DNSValue")->text().endsWith('\n'));

        world.sampler.sampleNow();
        QTRY_COMPARE(world.sampler.latest().number, 2u);
        popover->updateTraffic();
        QCOMPARE(outlet(popover, "RXBytes")->text(), "2 KB/s");
        QCOMPARE(outlet(popover, "TXBytes")->text(), "1.5 MB/s");
        QCOMPARE(outlet(popover, "RXUnit")->text(), "");
    }

    // Outside values (the country code, the public address and provider) sit on their captions'
    // line whichever font is in use, though one without the invisible marks that isolate outside
    // text leaves them to a fallback font with a taller line.
    void thePopoversOutsideValuesKeepTheFontsLine_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("DejaVu Sans") << "DejaVu Sans";
        QTest::newRow("Noto Sans") << "Noto Sans";
    }

    void thePopoversOutsideValuesKeepTheFontsLine()
    {
        QFETCH(QString, family);
        const QFont before = QApplication::font();
        const auto restore = qScopeGuard([before] { QApplication::setFont(before); });
        QApplication::setFont(QFont(family, before.pointSize()));
        World world;
        AppDelegate delegate(world.services());
        delegate.applicationDidFinishLaunching();
        WifiStatusViewController *popover = delegate.popover();
        QVERIFY(popover);
        QTRY_COMPARE(world.sampler.latest().number, 1u);
        popover->show();
        popover->localizeCaptions();
        popover->refreshStatus();
        popover->speedTestDidReceiveClientInfo("203.0.113.1", "Example ISP");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const std::tuple<const char *, const char *, QString> values[] = {
            {"countryValue", "countryLabel", "DE"},
            {"publicIPValue", "WANLabel", "203.0.113.1"},
            {"ispValue", "WANLabel", "Example ISP"},
        };
        for (const auto &[value, caption, bare] : values) {
            compareWithBareText(outlet(popover, value), outlet(popover, caption), bare);
            if (QTest::currentTestFailed())
                QFAIL(value);
        }
        popover->hide();
    }

    // The tray item and the open popover read one sample: neither takes the other's bytes.
    void theTrayItemAndThePopoverShowTheSameRates()
    {
        World world;
        world.counters->answers = {uplink(1000, 500), uplink(3000, 1500), uplink(5000, 2500)};
        world.defaults.set("DisplayLinkpaceStatusBar", true);
        AppDelegate delegate(world.services());
        delegate.applicationDidFinishLaunching();
        QTRY_VERIFY(delegate.statusItem());
        Q_EMIT delegate.statusItem()->activated();
        QVERIFY(delegate.popover()->isTicking());
        for (quint64 number : {2u, 3u}) {
            world.sampler.sampleNow();
            QTRY_COMPARE(world.sampler.latest().number, number);
            QTRY_COMPARE(delegate.statusItemButton()->downloadLabel()->text(), "2 KB/s");
            QCOMPARE(outlet(delegate.popover(), "RXBytes")->text(), "2 KB/s");
            QCOMPARE(outlet(delegate.popover(), "TXBytes")->text(), "1,000 bytes/s");
        }
    }

    void reopenAndTheTrayItem()
    {
        World world;
        world.defaults.set("DisplayLinkpaceStatusBar", true);
        AppDelegate delegate(world.services());
        delegate.applicationDidFinishLaunching();
        QVERIFY(!delegate.mainWindow()->isVisible());
        QVERIFY(delegate.applicationShouldHandleReopen(false)); // no window shown: the main one
        QVERIFY(delegate.mainWindow()->isVisible());
        QVERIFY(delegate.applicationShouldHandleReopen(true));

        QTRY_VERIFY(delegate.statusItem());
        Q_EMIT delegate.statusItem()->activated(); // a click on the tray item
        QVERIFY(delegate.popover()->isVisible());
        QVERIFY(delegate.popover()->isTicking());
        Q_EMIT delegate.statusItem()->activated();
        QVERIFY(!delegate.popover()->isVisible());
        QVERIFY(!delegate.popover()->isTicking());
    }

    // A later start, or Reopen over the bus, while the main window is closed and the tray item
    // and its popover are shown. The stand-in has the flags of Qt's XEmbed tray icon, a
    // top-level window that bypasses the window manager and counts as visible.
    void reopenBringsBackAClosedMainWindow()
    {
        World world;
        world.defaults.set("DisplayLinkpaceStatusBar", true);
        AppDelegate delegate(world.services());
        delegate.applicationDidFinishLaunching();
        QTRY_VERIFY(delegate.statusItem());
        QWidget trayIcon(nullptr,
                         Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
        trayIcon.show();
        Q_EMIT delegate.statusItem()->activated();
        QVERIFY(delegate.popover()->isVisible());
        QVERIFY(!delegate.mainWindow()->isVisible());
        delegate.reopen();
        QVERIFY(delegate.mainWindow()->isVisible());
    }

    void aClickOpensThePopoverWhollyOnItsScreen_data()
    {
        QTest::addColumn<QPoint>("click"); // relative to the screen's corners; null: unknown
        QTest::newRow("panel at the top right") << QPoint(-2, 3);
        QTest::newRow("panel at the bottom left") << QPoint(2, -2);
        QTest::newRow("a host that does not say where") << QPoint();
    }

    // The panel's host calls Activate at the click; the popover opens there at its final size.
    void aClickOpensThePopoverWhollyOnItsScreen()
    {
        QFETCH(QPoint, click);
        World world;
        world.defaults.set("DisplayLinkpaceStatusBar", true);
        AppDelegate delegate(world.services());
        delegate.applicationDidFinishLaunching();
        QTRY_VERIFY(delegate.statusItem());
        // No new sample while it opens: a longer rate, on a loaded machine a second later, would
        // rightly widen it. A reading already under way still comes.
        world.sampler.stop();
        QTRY_VERIFY(!world.sampler.isReading());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint at = click.isNull()
            ? click
            : QPoint(click.x() < 0 ? area.right() + click.x() : area.left() + click.x(),
                     click.y() < 0 ? area.bottom() + click.y() : area.top() + click.y());
        QDBusMessage activate = QDBusMessage::createMethodCall(
            delegate.statusItem()->notifierItem().serviceName(), "/StatusNotifierItem",
            "org.kde.StatusNotifierItem", "Activate");
        activate << at.x() << at.y();
        WifiStatusViewController *popover = delegate.popover();
        ResizesWhileShown resizes;
        popover->installEventFilter(&resizes);
        world.bus.connect("host").asyncCall(activate);
        QTRY_VERIFY(popover->isVisible());
        const QRect opened = popover->geometry();
        QVERIFY(area.contains(opened));
        if (!at.isNull())
            QVERIFY(std::abs(opened.center().x() - at.x()) <= opened.width() / 2 + 1
                    || opened.left() == area.left() || opened.right() == area.right());
        // Its captions and values come in as it appears: they were measured before.
        QTRY_COMPARE(outlet(popover, "securityLabel")->text(), "Security");
        QCOMPARE(popover->geometry(), opened);
        QCOMPARE(resizes.count, 0);
    }

    void thePopoverClosesOnEscapeAndOnLeaving_data()
    {
        QTest::addColumn<WifiStatusViewController::Placement>("placement");
        QTest::newRow("by the item") << WifiStatusViewController::Placement::ByTheItem;
        QTest::newRow("by the compositor") << WifiStatusViewController::Placement::ByTheCompositor;
    }

    // Wherever the popover opens, Escape closes it. Where the compositor places it (Wayland) it
    // is a window of its own, which sees no click outside it: it closes once another window
    // takes the focus.
    void thePopoverClosesOnEscapeAndOnLeaving()
    {
        using Placement = WifiStatusViewController::Placement;
        QFETCH(Placement, placement);
        QCOMPARE(WifiStatusViewController::placementFor("wayland-egl"), Placement::ByTheCompositor);
        QCOMPARE(WifiStatusViewController::placementFor("xcb"), Placement::ByTheItem);
        World world;
        std::unique_ptr<WifiStatusViewController> popover(
            WifiStatusViewController::fromStoryboard(world.services().shared, placement));
        // Open once it has appeared: its captions are in and it has asked for the focus.
        const auto open = [&popover] {
            outlet(popover, "securityLabel")->clear();
            popover->show();
            return QTest::qWaitFor(
                [&popover] { return outlet(popover, "securityLabel")->text() == "Security"; });
        };
        QVERIFY(open());
        QTest::keyClick(popover->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!popover->isVisible());
        QVERIFY(!popover->isTicking());
        if (placement == Placement::ByTheItem)
            return; // a popup: a click outside it closes it, as Qt does

        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        for (int opening = 0; opening < 2; ++opening) {
            QVERIFY(open());
            QVERIFY(QTest::qWaitForWindowActive(popover.get())); // it takes the focus
            other.activateWindow();
            QTRY_VERIFY(!popover->isVisible());
            QVERIFY(!popover->isTicking());
        }
    }

    // Nothing known, nothing shown: no reading stands in as 0.
    void thePopoverWithoutALink_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::newRow("no interface") << LINKPACE_FIXTURES "/scenes/no-interface.json";
        QTest::newRow("not joined") << LINKPACE_FIXTURES "/scenes/not-joined.json";
    }

    void thePopoverWithoutALink()
    {
        QFETCH(QString, scene);
        World world(scene);
        AppDelegate delegate(world.services());
        delegate.applicationDidFinishLaunching();
        QTRY_COMPARE(world.sampler.latest().number, 1u);
        WifiStatusViewController *popover = delegate.popover();
        const char *const values[] = {"securityValue", "BSSIDValue",   "RSSIValue", "noiseValue",
                                      "TXRateValue",   "channelValue", "bandValue", "widthValue"};
        for (const char *name : values)
            outlet(popover, name)->setText("before");
        popover->refreshStatus();
        for (const char *name : values)
            QVERIFY2(outlet(popover, name)->text().isEmpty(), name);
    }

    // A joined link whose radio gives no noise figure shows none.
    void theNoiseValue_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<QString>("noise");
        QTest::newRow("measured") << LINKPACE_SOURCE_DIR "/scenes/demo-home.json"
                                  << "-92 dBm";
        QTest::newRow("no figure") << LINKPACE_FIXTURES "/scenes/no-noise.json"
                                   << "";
        QTest::newRow("no interface") << LINKPACE_FIXTURES "/scenes/no-interface.json"
                                      << "";
    }

    void theNoiseValue()
    {
        QFETCH(QString, scene);
        QFETCH(QString, noise);
        World world(scene);
        AppDelegate delegate(world.services());
        delegate.applicationDidFinishLaunching();
        QTRY_COMPARE(world.sampler.latest().number, 1u);
        delegate.popover()->refreshStatus();
        QCOMPARE(outlet(delegate.popover(), "noiseValue")->text(), noise);
    }

    // The popover asks for the client configuration once per opening, and not while the
    // engine's answer is under a minute old, whoever asked for it.
    void thePopoverAsksTheConfigurationOncePerOpening()
    {
        World world;
        LocalHttpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        int answered = 0;
        server.setHandler([&answered](const LocalHttpServer::Request &request) {
            if (request.target != "/speedtest-config.php")
                return LocalHttpServer::answer("", 404);
            return LocalHttpServer::answer(
                QStringLiteral("<settings><client ip=\"203.0.113.%1\" lat=\"1\" lon=\"1\" "
                               "isp=\"Example ISP\"/></settings>")
                    .arg(++answered)
                    .toUtf8());
        });
        const auto configRequests = [&server] { return server.requests().size(); };
        world.defaults.set("Endpoints/speedtestConfigUrl",
                           server.baseUrl() + "/speedtest-config.php");
        qint64 clockMs = 0;
        SpeedTestByOokla::Environment environment;
        environment.home = QDir(world.dir.path());
        environment.settings = &world.defaults;
        environment.clock = [&clockMs] { return clockMs; };
        world.engine = std::make_unique<SpeedTestByOokla>(environment);
        AppDelegate delegate(world.services());
        delegate.applicationDidFinishLaunching();
        WifiStatusViewController *popover = delegate.popover();

        // The main window asked when it loaded (its speed test prepares): the popover shows that
        // answer.
        QTRY_VERIFY(world.engine->freshClientLocation());
        popover->show();
        QTRY_COMPARE(outlet(popover, "publicIPValue")->text(), displayValue("203.0.113.1"));
        QCOMPARE(outlet(popover, "ispValue")->text(), displayValue("Example ISP"));
        popover->hide();

        // 59 s on it is still fresh; at a minute the next opening asks, once.
        clockMs += SpeedTestByOokla::kClientInfoFreshMs - 1000;
        popover->show();
        QCoreApplication::processEvents(); // the opening's second half
        popover->hide();
        clockMs += 1000;
        popover->show();
        QTRY_COMPARE(outlet(popover, "publicIPValue")->text(), displayValue("203.0.113.2"));
        QCOMPARE(configRequests(), 2);
        popover->hide();
    }

    void aLongClientAddressIsNotShown_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("shown");
        QTest::newRow("an address") << "203.0.113.7" << true;
        QTest::newRow("300 characters") << QString(300, u'a') << false;
        QTest::newRow("400,000 characters") << QString(400000, u'a') << false;
        QTest::newRow("45 wide letters") << QString(45, u'W') << false;
    }

    // The client address of the speed-test service's configuration is shown only where it can
    // be an address: any other text widens neither the main window nor the popover.
    void aLongClientAddressIsNotShown()
    {
        QFETCH(QString, address);
        QFETCH(bool, shown);
        World world;
        LocalHttpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        server.setHandler([&address](const LocalHttpServer::Request &) {
            LocalHttpServer::Response response = LocalHttpServer::answer(
                QStringLiteral("<settings><client ip=\"%1\" lat=\"1\" lon=\"1\" "
                               "isp=\"Example ISP\"/></settings>")
                    .arg(address)
                    .toUtf8());
            response.kind = LocalHttpServer::Response::Kind::Held;
            return response;
        });
        world.defaults.set("Endpoints/speedtestConfigUrl",
                           server.baseUrl() + "/speedtest-config.php");
        SpeedTestByOokla::Environment environment;
        environment.home = QDir(world.dir.path());
        environment.settings = &world.defaults;
        world.engine = std::make_unique<SpeedTestByOokla>(environment);
        AppDelegate delegate(world.services());
        delegate.applicationDidFinishLaunching();
        QMainWindow *window = delegate.mainWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const int widthBefore = window->sizeHint().width();

        // Told to the main window's before this, queued on the same thread.
        bool received = false;
        connect(world.engine.get(), &SpeedTestByOokla::speedTestDidReceiveClientInfo, this,
                [&received] { received = true; });
        QTRY_COMPARE(server.heldCount(), 1);
        server.releaseHeld();
        QTRY_VERIFY(received);
        QLabel *publicAddress = outlet(delegate.mainViewController(), "publicIPValue");
        QCOMPARE(publicAddress->text(), shown ? address : QString());
        QCOMPARE(window->sizeHint().width(), widthBefore);

        WifiStatusViewController *popover = delegate.popover();
        popover->show();
        QTRY_COMPARE(outlet(popover, "ispValue")->text(), "Example ISP");
        QCOMPARE(outlet(popover, "publicIPValue")->text(), shown ? address : QString());
        QVERIFY(popover->sizeHint().width() <= window->screen()->availableGeometry().width());
        popover->hide();
    }

    // The check mark tells what is on disk: the autostart entry, whatever the setting says.
    void theSettingsMenuFollowsTheEntry()
    {
        World world;
        AppDelegate delegate(world.services());
        delegate.applicationDidFinishLaunching();
        for (bool on : {false, true}) {
            LoginItem entry = world.loginItem();
            AutoLogin::set(on, world.defaults, entry);
            std::unique_ptr<QMenu> menu(delegate.popover()->statusSettingMenu());
            QStringList texts;
            for (QAction *action : menu->actions())
                texts << (action->isSeparator() ? "-" : action->text());
            QCOMPARE(texts, (QStringList {"-", "OpenMain", "-", "AutoLogin", "-", "Quit"}));
            QCOMPARE(menu->findChild<QAction *>("autoLoginItem")->isChecked(), on);
        }
        std::unique_ptr<QMenu> menu(delegate.popover()->statusSettingMenu());
        menu->findChild<QAction *>("autoLoginItem")->trigger(); // was on: now off
        QCOMPARE(world.defaults.boolForKey("AutoLogin"), false);
        QVERIFY(!world.loginItem().isEnabled());
    }

    // A right click on the item shows the same menu on every host: a panel shows it from the
    // bus (com.canonical.dbusmenu), the XEmbed tray's icon pops it up. Its check mark says
    // what holds when it is shown, and a click there runs the item's action.
    void theSettingsMenuOnARightClick()
    {
        World world;
        world.defaults.set("DisplayLinkpaceStatusBar", true);
        TrayHost host(world.bus.connect("host"), world.bus.address());
        AppDelegate delegate(world.services());
        delegate.applicationDidFinishLaunching();
        QTRY_VERIFY(delegate.statusItem());
        const QString service = delegate.statusItem()->notifierItem().serviceName();
        QCOMPARE(host.property(service, "Menu").value<QDBusObjectPath>().path(), "/MenuBar");
        const auto shown = [&host, &service] {
            QStringList items;
            for (const DBusMenuLayoutItem &item :
                 host.menu(service).value_or(DBusMenuLayoutItem {}).children) {
                const QVariantMap &properties = item.properties;
                items << (properties.value("type") == "separator"
                              ? "-"
                              : properties.value("label").toString()
                                  + (properties.contains("toggle-state") ? QString(" [%1]").arg(
                                         properties.value("toggle-state").toInt())
                                                                         : QString()));
            }
            return items;
        };
        // As the popover's menu shows it: without the leading separator.
        QCOMPARE(shown(), (QStringList {"OpenMain", "-", "AutoLogin [0]", "-", "Quit"}));
        LoginItem entry = world.loginItem();
        AutoLogin::set(true, world.defaults, entry); // from the main window, say
        QCOMPARE(shown(), (QStringList {"OpenMain", "-", "AutoLogin [1]", "-", "Quit"}));

        QVERIFY(host.followMenu(service));
        QSignalSpy changed(&host, &TrayHost::menuItemsChanged);
        QVERIFY(host.clickMenuItem(service, 3)); // launch at login: now off
        QTRY_VERIFY(!world.loginItem().isEnabled());
        QCOMPARE(world.defaults.boolForKey("AutoLogin"), false);
        QTRY_COMPARE(changed.size(), 1);
        const auto items = changed.last().at(0).value<QList<DBusMenuItemProperties>>();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].id, 3);
        QCOMPARE(items[0].properties.value("toggle-state").toInt(), 0);

        QVERIFY(!delegate.mainWindow()->isVisible());
        QVERIFY(host.clickMenuItem(service, 1));
        QTRY_VERIFY(delegate.mainWindow()->isVisible());
        QVERIFY(!host.clickMenuItem(service, 9)); // no such item
        // Not this test's process: only that Quit is asked for.
        QObject::disconnect(delegate.popover(), &WifiStatusViewController::quitRequested, qApp,
                            nullptr);
        QSignalSpy quit(delegate.popover(), &WifiStatusViewController::quitRequested);
        QVERIFY(host.clickMenuItem(service, 5));
        QTRY_COMPARE(quit.size(), 1);

        // No watcher on this bus: the item is in the XEmbed tray, whose icon pops the menu up.
        QVERIFY(delegate.statusItem()->trayIcon());
        Q_EMIT delegate.statusItem()->trayIcon()->activated(QSystemTrayIcon::Context);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QVERIFY(menu->findChild<QAction *>("autoLoginItem"));
        QVERIFY(!delegate.popover()->isVisible());
        menu->close();
    }

    // A configuration folder that cannot be written (here: a file stands in its place). The
    // console says so once, the user id's loss is told, and no check mark claims an autostart
    // entry that was not written; "AutoLogin" keeps the wish.
    void anUnwritableSettingsFolder()
    {
        World world;
        QFile blocker(world.dir.filePath("config"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        world.defaults.set("AutoLogin", true);
        ConsoleCapture console;
        AppDelegate delegate(world.services());
        delegate.applicationDidFinishLaunching();
        QVERIFY(!delegate.userId().isEmpty());
        QCOMPARE(console.linesStartingWith("The settings cannot be saved").size(), 1);
        QCOMPARE(console.linesStartingWith("The user id could not be saved").size(), 1);
        QVERIFY(console.lines().contains("SMLoginItemSetEnabled failed"));

        delegate.applicationDidBecomeActive();
        QVERIFY(!delegate.addloginMenu()->isChecked());
        std::unique_ptr<QMenu> menu(delegate.popover()->statusSettingMenu());
        QVERIFY(!menu->findChild<QAction *>("autoLoginItem")->isChecked());
        delegate.addloginMenu()->trigger(); // the user asks again: still nothing on disk
        QVERIFY(!delegate.addloginMenu()->isChecked());
        QCOMPARE(world.defaults.boolForKey("AutoLogin"), true);
        QCOMPARE(console.linesStartingWith("The settings cannot be saved").size(), 1);

        // The window says it too, once, with the file's place.
        QTRY_VERIFY(delegate.mainWindow()->findChild<QMessageBox *>());
        QCoreApplication::processEvents();
        const auto alerts = delegate.mainWindow()->findChildren<QMessageBox *>();
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first()->textFormat(), Qt::PlainText);
        QCOMPARE(alerts.first()->text(),
                 Localizable::text(QStringLiteral("SettingsUnwritable")) + "\n\n"
                     + world.defaults.fileName());
    }

    // Save writes what could not be written before, or says why not without waiting on the user.
    void theSaveMenuWritesPendingRecords()
    {
        World world;
        QFile blocker(world.dir.filePath("data"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        AppDelegate delegate(world.services());
        {
            ConsoleCapture console;
            SaveHistory::save(delegate.persistentContainer(), *world.wifi, 12, 95.37, 12.5);
            QVERIFY(console.lines().contains("Failed saving"));
        }
        delegate.saveAction();
        auto *alert = delegate.mainWindow()->findChild<QMessageBox *>();
        QVERIFY(alert);
        QCOMPARE(alert->textFormat(), Qt::PlainText);
        QVERIFY(alert->text().contains(world.dir.filePath("data")));
        alert->close();
        QTRY_VERIFY(!delegate.mainWindow()->findChild<QMessageBox *>());

        QVERIFY(blocker.remove());
        delegate.saveAction();
        QVERIFY(!delegate.mainWindow()->findChild<QMessageBox *>());
        QVERIFY(!world.history.hasChanges());
        const auto records = HistoryStore(world.history.path()).fetchAll();
        QVERIFY(records && records->size() == 1);
        QCOMPARE(records->first().ssid, std::optional<QString>("Lindgren-Home"));
    }

    void theNotificationAnswerSwitchesLaunchAtLoginOn()
    {
        World world;
        TestNotificationService service(world.bus.connect("notifications"), {"actions", "body"});
        DesktopNotifications notifications(world.bus.connect("app"));
        auto services = world.services();
        services.shared.notifications = &notifications;
        AppDelegate delegate(services);
        delegate.applicationDidFinishLaunching();
        delegate.popover()->show(); // it answers notifications once it has been open
        notifications.send({"AddAutoLogin", "Launch at login?", "", {{"add", "Add"}}});
        QTRY_COMPARE(service.shown().size(), 1);
        service.click(1, "add");
        QTRY_COMPARE(world.defaults.boolForKey("AutoLogin"), true);
        QVERIFY(
            QFile::exists(world.dir.filePath("config/autostart/org.linkpace.Linkpace.desktop")));
        delegate.popover()->hide();
        QVERIFY(!delegate.popover()->isTicking());
    }

Q_SIGNALS:
    void launcherKilled(const QString &identifier);
};

QTEST_MAIN(tst_AppDelegate)
#include "tst_AppDelegate.moc"
