// SPDX-License-Identifier: GPL-3.0-or-later
// Every window opened and closed a thousand times at random moments, the way a user does or
// with its work still in flight, and the application quit in the middle of a scan and a speed
// test. Under the sanitizers this is where leaks and late hand-backs show.
#include "AppWorld.h"
#include "ConsoleCapture.h"
#include "IcmpClients.h"
#include "ScannerWorld.h"
#include "SpeedTestServers.h"

#include "Preferences/PreferencesWindowController.h"
#include "Resources/Resources.h"
#include "Tray/WifiStatusViewController.h"
#include "Widgets/ConfirmAlert.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <csignal>

using namespace Linkpace;
using AppTests::AppWorld;
using ScannerTests::ScannerWorld;

namespace {

constexpr int kCycles = 1000;
const QString kDemoScene = QStringLiteral(LINKPACE_SOURCE_DIR "/scenes/demo-home.json");

int randomBelow(int bound)
{
    return QRandomGenerator::global()->bounded(bound);
}

// A random few turns of the event loop: work started before is caught at a random point.
void runEventsAtRandom()
{
    for (int turns = randomBelow(30); turns > 0; --turns)
        QCoreApplication::processEvents();
}

// Answers the question a close asked, if any, at random; true for OK.
bool answer(QWidget *window, const char *name)
{
    auto *question = window->findChild<ConfirmAlert *>(QLatin1String(name));
    if (!question)
        return false;
    const bool ok = randomBelow(2) == 0;
    (ok ? question->okButton() : question->cancelButton())->click();
    return ok;
}

// Windows left over: every cycle must take its own away.
int windowsLeft(int before)
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return int(QApplication::topLevelWidgets().size()) - before;
}

using Start = void (SpeedTestByOokla::*)();
const QList<Start> kPhases = {&SpeedTestByOokla::prepare, &SpeedTestByOokla::startPingPhase,
                              &SpeedTestByOokla::startDownloadPhase,
                              &SpeedTestByOokla::startUploadPhase};

// The delegate's world with a speed-test engine whose servers are local: the lists on
// 127.0.0.1, the images on port 80 of a 127.x.y.z address where one is free. Pings are refused,
// so no ICMP socket is needed.
struct SpeedTestWorld : AppWorld
{
    LocalHttpServer lists;
    std::unique_ptr<LocalHttpServer> images = imageServer();
    qint64 served = 0;

    SpeedTestWorld()
    {
        QVERIFY(lists.listen(QHostAddress::LocalHost));
        const QString host = images ? hostOf(*images) : QStringLiteral("127.0.0.1");
        if (images)
            serveImages(*images, served);
        const QByteArray list =
            serverList({serverElement("1", k10km, host, "http://" + host + "/upload")});
        lists.setHandler([list](const LocalHttpServer::Request &request) {
            if (request.target == "/speedtest-config.php")
                return LocalHttpServer::answer(configAt(0));
            if (request.target == "/speedtest-servers.php")
                return LocalHttpServer::answer(list);
            return LocalHttpServer::answer("", 404);
        });
        defaults.set("Endpoints/speedtestConfigUrl", lists.baseUrl() + "/speedtest-config.php");
        defaults.set("Endpoints/speedtestServersUrl", lists.baseUrl() + "/speedtest-servers.php");
        defaults.set("Endpoints/pingSites", QStringList {});
        SpeedTestByOokla::Environment environment;
        environment.home = QDir(dir.path());
        environment.settings = &defaults;
        environment.makeIcmpClient = [](const QString &host) {
            return std::make_unique<RefusedIcmpClient>(host);
        };
        engine = std::make_unique<SpeedTestByOokla>(environment);
    }

    void startAPhaseAtRandom() { (engine.get()->*kPhases.at(randomBelow(kPhases.size())))(); }

    std::unique_ptr<AppDelegate> launch(AppDelegate::Services services)
    {
        auto delegate = std::make_unique<AppDelegate>(std::move(services));
        delegate->applicationDidFinishLaunching();
        return delegate;
    }
};

// What the program leaves on standard error when a sanitizer speaks.
bool sanitizerReport(const QByteArray &errors)
{
    return errors.contains("ERROR: AddressSanitizer") || errors.contains("ERROR: LeakSanitizer")
        || errors.contains("runtime error:");
}

} // namespace

class tst_WindowCycles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(enterOwnNetworkNamespace());
        Resources::installTranslations(*qApp);
    }

    // The scanner window, its scan running or not; closed as the user does (the question that
    // may come answered either way), or deleted with a scan and a regroup on the pool.
    void theScannerWindow()
    {
        const int before = int(QApplication::topLevelWidgets().size());
        ConsoleCapture console;
        {
            ScannerWorld world(kDemoScene);
            for (int cycle = 0; cycle < kCycles; ++cycle) {
                QPointer<WiFiInspectorWindowController> window = world.window().release();
                QVERIFY(window);
                window->show();
                if (randomBelow(2))
                    window->startWifiScan();
                runEventsAtRandom();
                if (randomBelow(3) == 0) {
                    delete window.data();
                    continue;
                }
                if (!window->close()) {
                    const bool ok = answer(window, "closeAlert");
                    QCOMPARE(window->isVisible(), !ok);
                    if (ok)
                        QVERIFY(!world.discovery->isScanning());
                }
                runEventsAtRandom();
                delete window.data();
            }
        }
        QCOMPARE(windowsLeft(before), 0);
        QCOMPARE(console.linesStartingWith("inspector deinit").size(), kCycles);
        QCOMPARE(console.linesStartingWith("filter list deinit").size(), kCycles);
    }

    void thePreferencesWindow()
    {
        const int before = int(QApplication::topLevelWidgets().size());
        {
            ScannerWorld world;
            for (int cycle = 0; cycle < kCycles; ++cycle) {
                QPointer<PreferencesWindowController> window =
                    new PreferencesWindowController(world.defaults);
                window->show();
                runEventsAtRandom();
                if (randomBelow(2)) {
                    QVERIFY(window->close());
                    QVERIFY(!window->isVisible());
                }
                delete window.data();
            }
        }
        QCOMPARE(windowsLeft(before), 0);
    }

    // The delegate's main window and its tray popover, a speed-test phase started at random:
    // closed as the user does (the launch-at-login question answered either way), and now and
    // then the whole delegate goes with the phase's updates still queued for them.
    void theMainWindowAndThePopover()
    {
        const int before = int(QApplication::topLevelWidgets().size());
        {
            SpeedTestWorld world;
            std::unique_ptr<AppDelegate> delegate;
            for (int cycle = 0; cycle < kCycles; ++cycle) {
                if (!delegate)
                    delegate = world.launch(world.services());
                world.defaults.set("AutoLogin", false); // the question may come at every close
                delegate->openSpeedTest();
                WifiStatusViewController *popover = delegate->popover();
                if (randomBelow(2)) {
                    popover->refreshStatus();
                    popover->show();
                }
                if (randomBelow(2))
                    world.startAPhaseAtRandom();
                runEventsAtRandom();
                if (randomBelow(20) == 0) {
                    delegate.reset();
                    continue;
                }
                QMainWindow *window = delegate->mainWindow();
                window->close();
                answer(window, "addLoginSheet");
                popover->hide();
                QVERIFY(!window->isVisible());
                QVERIFY(!popover->isTicking());
            }
        }
        QCOMPARE(windowsLeft(before), 0);
    }

    // The application quits while the scanner scans and a speed-test phase runs, as the program
    // does: the quit closes every window without a question, the delegate stops the tick, and
    // everything is torn down with the pool's work still in flight.
    void quittingMidScanAndMidSpeedTest()
    {
        const int before = int(QApplication::topLevelWidgets().size());
        {
            SpeedTestWorld world;
            ScannerWorld scanner(kDemoScene);
            AppDelegate::Services services = world.services();
            services.mainWindowFactories.inspectorWindow =
                [&scanner](std::function<void()> closed) {
                    auto *window = scanner.window().release();
                    connect(window, &WiFiInspectorWindowController::wifiInspectorClosed, window,
                            std::move(closed));
                    return static_cast<QWidget *>(window);
                };
            for (int cycle = 0; cycle < kCycles; ++cycle) {
                auto delegate = world.launch(services);
                connect(qApp, &QCoreApplication::aboutToQuit, delegate.get(),
                        &AppDelegate::applicationShouldTerminate);
                delegate->mainWindow()->show();
                delegate->mainViewController()->showWiFiInspectorWindow();
                auto *inspector = qobject_cast<WiFiInspectorWindowController *>(
                    delegate->mainViewController()->inspectorWindowController());
                QVERIFY(inspector);
                inspector->startWifiScan();
                world.startAPhaseAtRandom();
                QTimer::singleShot(0, qApp, [] {
                    runEventsAtRandom();
                    QCoreApplication::quit();
                });
                QCOMPARE(QCoreApplication::exec(), 0);
                QVERIFY(!world.sampler.isRunning());
                QVERIFY(!delegate->mainWindow()->isVisible());
                QVERIFY(!inspector->isVisible());
                QVERIFY(!inspector->findChild<ConfirmAlert *>());
            }
        }
        QCOMPARE(windowsLeft(before), 0);
    }

    // The program itself, on the demo scene in a fresh home and on a bus of its own, ended by a
    // termination signal once launched (the main window's scan then runs on the pool): it exits
    // normally and no sanitizer speaks.
    void theProgramEndsCleanlyOnASignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void theProgramEndsCleanlyOnASignal()
    {
        QFETCH(int, signal);
        PrivateBus bus;
        QVERIFY(bus.isRunning());
        QTemporaryDir home;
        const QString settings = home.filePath("config/Linkpace/Linkpace.ini");
        QVERIFY(QDir().mkpath(QFileInfo(settings).path()));
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Endpoints]\nspeedtestConfigUrl=\nspeedtestServersUrl=\n"
                   "speedtestServersStaticUrl=\npublicAddressUrl=\n");
        file.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("LINKPACE_WIFI_SCENE", kDemoScene);
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("XDG_DATA_HOME", home.filePath("data"));
        environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
        QProcess linkpace;
        linkpace.setProcessEnvironment(environment);
        linkpace.start(LINKPACE_EXECUTABLE);
        QVERIFY(linkpace.waitForStarted());
        // Launched: the user id is saved.
        const auto launched = [&settings] {
            QFile saved(settings);
            return saved.open(QIODevice::ReadOnly) && saved.readAll().contains("UUID=");
        };
        QTRY_VERIFY_WITH_TIMEOUT(launched(), 60000);
        ::kill(pid_t(linkpace.processId()), signal);
        QVERIFY(linkpace.waitForFinished(60000));
        const QByteArray errors = linkpace.readAllStandardError();
        QVERIFY2(!sanitizerReport(errors), errors.constData());
        QCOMPARE(linkpace.exitStatus(), QProcess::NormalExit);
        QCOMPARE(linkpace.exitCode(), 0);
    }
};

QTEST_MAIN(tst_WindowCycles)
#include "tst_WindowCycles.moc"
