// SPDX-License-Identifier: GPL-3.0-or-later
#include "Wifi/LinkWatch.h"
#include "Wifi/SimulatedBackend.h"
#include "Wifi/WifiClient.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace Linkpace;

namespace {

const QString kRoamingScene = QStringLiteral(LINKPACE_FIXTURES "/wifi-scene-roaming.json");

// Loads a scene file into a simulated backend. A bad or missing file stops the whole test run
// through qFatal, so a test never starts with a null backend.
std::shared_ptr<WifiBackend> sceneBackend(const QString &path = kRoamingScene)
{
    QString error;
    std::shared_ptr<WifiBackend> backend = SimulatedBackend::fromFile(path, &error);
    if (!backend)
        qFatal("scene %s: %s", qPrintable(path), qPrintable(error));
    return backend;
}

// Builds a backend from JSON text, for tests that need only a small scene. It parses into a
// WifiScene and moves that into a SimulatedBackend. A parse failure aborts through qFatal, like
// sceneBackend.
std::shared_ptr<WifiBackend> inlineScene(const QByteArray &json)
{
    QString error;
    auto scene = WifiScene::fromJson(json, &error);
    if (!scene)
        qFatal("scene: %s", qPrintable(error));
    return std::make_shared<SimulatedBackend>(std::move(*scene));
}

// Records each event with what the client shows at that moment: connected directly, it runs on
// the thread that sends the event.
class Recorder : public QObject
{
public:
    // The direct connection runs the slot on the thread that emits the signal, not on the
    // Recorder's own thread. That is what lets m_offMainThread show where the client sends from.
    explicit Recorder(WifiClient &client) : m_client(client)
    {
        connect(&client, &WifiClient::ssidDidChangeForWiFiInterfaceWithName, this,
                &Recorder::ssidDidChangeForWiFiInterfaceWithName, Qt::DirectConnection);
    }

    void ssidDidChangeForWiFiInterfaceWithName(const QString &interfaceName)
    {
        // Reads the interface before taking the lock, so each entry holds the link as it stood
        // when that event arrived.
        const auto interface = m_client.interface();
        // Appends happen on the sending thread while count() polls from the main thread inside
        // QTRY_COMPARE. The lists are read directly only after count() has reached the expected
        // number.
        QMutexLocker lock(&m_mutex);
        m_names.append(interfaceName);
        m_offMainThread.append(QThread::currentThread() != QCoreApplication::instance()->thread());
        m_ssids.append(interface ? interface->ssid() : std::nullopt);
        m_bssids.append(interface ? interface->bssid() : std::nullopt);
    }

    qsizetype count()
    {
        QMutexLocker lock(&m_mutex);
        return m_names.size();
    }

    // Parallel lists with one entry per event, so index i in each list describes the same event.
    QList<QString> m_names;
    QList<bool> m_offMainThread;
    QList<std::optional<QString>> m_ssids;
    QList<std::optional<QString>> m_bssids;

private:
    WifiClient &m_client;
    QMutex m_mutex;
};

// A receiver as the program's are: connected with itself as the context, so that each event
// reaches it on its own thread. It passes each one on, noting whether that held.
class Relay final : public QObject
{
    Q_OBJECT
public:
    // With no connection type and this as the context, an emission from another thread is queued.
    // The slot then runs on the Relay's own thread.
    explicit Relay(WifiClient &client)
    {
        connect(&client, &WifiClient::ssidDidChangeForWiFiInterfaceWithName, this,
                &Relay::ssidDidChangeForWiFiInterfaceWithName);
    }

    void ssidDidChangeForWiFiInterfaceWithName(const QString &interfaceName)
    {
        // onOwnThread is true only when the queued delivery really landed on the Relay's thread.
        Q_EMIT received(interfaceName, QThread::currentThread() == thread());
    }

Q_SIGNALS:
    void received(const QString &interfaceName, bool onOwnThread);
};

// Wraps a literal as an optional QString, so it can be compared with accessors that return
// std::optional.
std::optional<QString> text(const char *value)
{
    return QString::fromUtf8(value);
}

} // namespace

class tst_WifiClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty scene has no interface, so starting to monitor fails and fills error. Stopping a
    // type that was never started still reports success.
    void withoutInterfaceEverythingIsAbsent()
    {
        WifiClient client(inlineScene("{}"));
        QCOMPARE(client.interface(), nullptr);
        QString error;
        QVERIFY(!client.startMonitoringEventWithType(CWEventType::SSIDDidChange, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(client.stopMonitoringEventWithType(CWEventType::ScanCacheUpdated, &error));
    }

    void joinedLinkValues()
    {
        // The starting state of the roaming scene, before any of its timed changes play.
        WifiClient client(sceneBackend());
        const auto interface = client.interface();
        QVERIFY(interface);
        QCOMPARE(interface->interfaceName(), QStringLiteral("wlp3s0"));
        QCOMPARE(interface->ssid(), text("Lindgren-Home"));
        QCOMPARE(interface->ssidData(), QByteArray("Lindgren-Home"));
        QCOMPARE(interface->bssid(), text("3c:37:86:10:20:31"));
        QCOMPARE(interface->countryCode(), text("DE"));
        QCOMPARE(interface->hardwareAddress(), text("02:00:00:00:03:00"));
        QCOMPARE(interface->rssiValue(), std::optional(-48));
        QCOMPARE(interface->noiseMeasurement(), std::optional(-92));
        QCOMPARE(interface->transmitRate(), std::optional(866.7));
        QCOMPARE(
            interface->wlanChannel(),
            std::optional(WifiChannel {36, CWChannelBand::Band5GHz, CWChannelWidth::Width80MHz}));
        QCOMPARE(interface->activePHYMode(), std::optional(CWPHYMode::Mode11ac));
        QCOMPARE(interface->security(), std::optional(CWSecurity::WPA3Transition));
        QVERIFY(interface->powerOn());
    }

    void eventsFollowRoamsLeavesAndJoins()
    {
        WifiClient client(sceneBackend());
        Recorder recorder(client);
        QString error;
        QVERIFY2(client.startMonitoringEventWithType(CWEventType::SSIDDidChange, &error),
                 qPrintable(error));

        // Polls with the event loop running until three events arrive: a roam within the home
        // network (BSSID ...31 becomes ...41), a leave (no SSID or BSSID), then the join to the
        // café.
        QTRY_COMPARE(recorder.count(), 3);
        QCOMPARE(recorder.m_names, QList<QString>(3, QStringLiteral("wlp3s0")));
        // Each of the three events was sent from a thread other than the application's main
        // thread.
        QCOMPARE(recorder.m_offMainThread, QList<bool>(3, true));
        QCOMPARE(recorder.m_ssids,
                 (QList<std::optional<QString>> {text("Lindgren-Home"), std::nullopt,
                                                 text("Café Sonnenschein Gast")}));
        QCOMPARE(recorder.m_bssids,
                 (QList<std::optional<QString>> {text("3c:37:86:10:20:41"), std::nullopt,
                                                 text("c8:0e:14:5a:90:12")}));

        // The café is open, on 2.4 GHz, at a legacy OFDM rate.
        const auto interface = client.interface();
        // After the join, the interface reports the café's values, not the home network's.
        QCOMPARE(interface->security(), std::optional(CWSecurity::None));
        QCOMPARE(interface->activePHYMode(), std::optional(CWPHYMode::Mode11g));
        QCOMPARE(interface->rssiValue(), std::optional(-59));
        QCOMPARE(interface->countryCode(), text("FR")); // no Country element: the domain's
    }

    void everyReceiverGetsTheEvents()
    {
        // Held in a unique_ptr so the client can be destroyed while both Relays still exist.
        auto client = std::make_unique<WifiClient>(sceneBackend());
        // A receiver destroyed while an event is queued for it gets nothing, and nothing breaks.
        int goneCalls = 0;
        auto gone = std::make_unique<QObject>();
        connect(client.get(), &WifiClient::ssidDidChangeForWiFiInterfaceWithName, gone.get(),
                [&goneCalls] { ++goneCalls; });
        // Both Relays connect after gone, so a queued call for gone is posted before theirs.
        Relay first(*client);
        Relay second(*client);
        QSignalSpy firstEvents(&first, &Relay::received);
        QSignalSpy secondEvents(&second, &Relay::received);
        // Connected last, so the receivers' events are queued when it runs.
        QSemaphore sent;
        // Runs directly on the sending thread, after the earlier receivers' calls were already
        // queued. Releasing the semaphore tells the main thread that at least one event is pending
        // for every receiver.
        connect(
            client.get(), &WifiClient::ssidDidChangeForWiFiInterfaceWithName, client.get(),
            [&sent] { sent.release(); }, Qt::DirectConnection);
        QVERIFY(client->startMonitoringEventWithType(CWEventType::SSIDDidChange));

        QVERIFY(sent.tryAcquire(1, 5000)); // without running the main thread's events
        // Destroys gone while its queued call is still pending. Qt discards posted calls whose
        // context object has been deleted, so goneCalls must stay 0.
        gone.reset();
        QTRY_COMPARE(firstEvents.size(), 3);
        QTRY_COMPARE(secondEvents.size(), 3);
        for (const QSignalSpy *events : {&firstEvents, &secondEvents}) {
            for (const QList<QVariant> &event : *events) {
                QCOMPARE(event.at(0).toString(), QStringLiteral("wlp3s0"));
                // Every delivery reached its Relay on that Relay's own thread, even with two
                // receivers connected.
                QVERIFY(event.at(1).toBool());
            }
        }
        QCOMPARE(goneCalls, 0);

        // The client may go before its receivers.
        client.reset();
    }

    // Stops right after starting, then waits for the scene to reach its final café state. That
    // proves the changes played while no event was sent.
    void stoppedMonitoringSendsNothing()
    {
        WifiClient client(sceneBackend());
        Recorder recorder(client);
        QVERIFY(client.startMonitoringEventWithType(CWEventType::SSIDDidChange));
        QVERIFY(client.stopMonitoringEventWithType(CWEventType::SSIDDidChange));
        const auto interface = client.interface();
        QTRY_COMPARE(interface->ssid(), text("Café Sonnenschein Gast"));
        QCOMPARE(recorder.count(), 0);
    }

    // Runs the test in both orders: stop before the thread quits, and the thread quitting with the
    // watch still running.
    void aWatchLeavesNothingBehindItsThread_data()
    {
        QTest::addColumn<bool>("threadEndsFirst");
        QTest::newRow("stopped, then the thread ends") << false;
        QTest::newRow("the thread ends first") << true;
    }

    // The context and what hangs on it go by the time the watch's thread has ended, however
    // close together the stop and the end come.
    void aWatchLeavesNothingBehindItsThread()
    {
        QFETCH(bool, threadEndsFirst);
        // Repeated 200 times to widen the window for races between stop() and the end of the
        // thread.
        for (int run = 0; run < 200; ++run) {
            QThread thread;
            thread.start();
            LinkWatch watch;
            // start returns a context object on the given thread. The QPointer turns null once
            // that object is deleted. The callback ignores its argument, since only cleanup is
            // tested here.
            QPointer<QObject> context = watch.start(&thread, [](const QString &) {});
            // Queued onto the context's thread, this parents a running timer to the context. The
            // timer must be deleted with it and not outlive the thread.
            QMetaObject::invokeMethod(context, [context] {
                auto *timer = new QTimer(context);
                timer->start(1000);
            });
            if (!threadEndsFirst)
                watch.stop();
            thread.quit();
            QVERIFY(thread.wait(10000));
            // By the time wait() returns, the context has been deleted, whichever came first.
            QVERIFY(!context);
            // A second stop after the thread has ended must be harmless. In the first row this is
            // the second stop on the same watch.
            watch.stop();
        }
    }

    void scansRefreshTheCachedResults()
    {
        WifiClient client(sceneBackend());
        const auto interface = client.interface();
        // Before any scan, the cache holds the scene's three initial networks.
        const auto before = interface->cachedScanResults();
        QVERIFY(before);
        QCOMPARE(before->size(), 3);

        // The phone's hotspot appears and the café comes closer at 0.6 s.
        QTRY_COMPARE(
            interface->scanForNetworksWithName(QString()).value_or(QList<WifiNetwork>()).size(), 4);
        // The scan also replaced the cache, which now matches the four networks it returned.
        const auto after = interface->cachedScanResults();
        QCOMPARE(after->size(), 4);
        // Finds the café by BSSID to check its refreshed values.
        const auto cafe = std::find_if(after->cbegin(), after->cend(), [](const WifiNetwork &n) {
            return n.bssid == text("c8:0e:14:5a:90:12");
        });
        QCOMPARE(cafe->rssiValue, std::optional(-60));
        QVERIFY(cafe->supportsSecurity(CWSecurity::None));
        QVERIFY(cafe->supportsPHYMode(CWPHYMode::Mode11n));
        QCOMPARE(cafe->noiseMeasurement, std::nullopt); // no survey of its channel

        QString error;
        // Filtering by name keeps only the two home BSSIDs. Index 0 carries a noise value and
        // index 1 supports 802.11ax.
        const auto home =
            interface->scanForNetworksWithName(QStringLiteral("Lindgren-Home"), &error);
        QVERIFY(home);
        QCOMPARE(home->size(), 2);
        QVERIFY(home->at(1).supportsPHYMode(CWPHYMode::Mode11ax));
        QCOMPARE(home->at(0).noiseMeasurement, std::optional(-92));
        // The same filter by raw SSID bytes; the hotspot is the only match.
        const auto phone = interface->scanForNetworksWithSSID("iPhone von Jonas", &error);
        QCOMPARE(phone->size(), 1);

        // Later it disappears again.
        QTRY_COMPARE(interface->scanForNetworksWithSSID(QByteArray())->size(), 3);
    }

    void radioOff()
    {
        // With the radio off, the link's BSSID is ignored: SSID and RSSI read as absent. The
        // hardware address is still reported.
        WifiClient client(inlineScene(R"({"interface": {"name": "wlan1", "powerOn": false,
            "hardwareAddress": "02:00:00:00:04:00"},
            "link": {"bssid": "02:00:00:00:05:00"}})"));
        const auto interface = client.interface();
        QVERIFY(interface);
        QVERIFY(!interface->powerOn());
        QCOMPARE(interface->ssid(), std::nullopt);
        QCOMPARE(interface->rssiValue(), std::nullopt);
        QCOMPARE(interface->hardwareAddress(), text("02:00:00:00:04:00"));
        QString error;
        // Scanning with the power off fails with nullopt and a fixed message in error.
        QCOMPARE(interface->scanForNetworksWithName(QString(), &error), std::nullopt);
        QCOMPARE(error, QStringLiteral("Wi-Fi is turned off."));
    }

    void joinedToAHiddenNetwork()
    {
        // The beacon hides the name; the interface knows it from joining.
        WifiClient client(inlineScene(R"({"interface": {"name": "wlan0"},
            "link": {"bssid": "02:00:00:00:05:00", "ssid": "attic", "txBitrate": 1444,
                     "txFamily": "ht"},
            "networks": [{"bssid": "02:00:00:00:05:00", "frequency": 2462, "signalMbm": -6120,
                          "capability": 17, "ies": "0005 0000000000 3d16 0b 00"}]})"));
        // The SSID comes from the link record, because the scanned network's own SSID bytes do not
        // give a name.
        const auto interface = client.interface();
        QCOMPARE(interface->ssid(), text("attic"));
        // signalMbm is in hundredths of a dBm, so -6120 gives -61.
        QCOMPARE(interface->rssiValue(), std::optional(-61)); // the network's, without a station's
        // The link's "ht" rate family is reported as 802.11n.
        QCOMPARE(interface->activePHYMode(), std::optional(CWPHYMode::Mode11n));
        QCOMPARE(interface->security(), std::optional(CWSecurity::WEP));
        // The scene's interface gives no hardwareAddress, so none is reported.
        QCOMPARE(interface->hardwareAddress(), std::nullopt);
        const auto networks = interface->cachedScanResults();
        QCOMPARE(networks->size(), 1);
        // The stored SSID is five zero bytes, which ssid reports as no name while ssidData keeps
        // the raw bytes.
        QCOMPARE(networks->at(0).ssid, std::nullopt);
        QCOMPARE(networks->at(0).ssidData, QByteArray(5, '\0'));
    }

    // Each row pairs a malformed scene with a piece of text the error must contain.
    void badScenesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("fault");

        // The empty fault only requires a non-empty error, because contains() of an empty string
        // is always true.
        QTest::newRow("not JSON") << QByteArray("{\"interface\":") << QString();
        QTest::newRow("not an object") << QByteArray("[]") << QStringLiteral("not a JSON object");
        QTest::newRow("short BSSID")
            << QByteArray(R"({"networks": [{"bssid": "aa:bb", "ies": ""}]})")
            << QStringLiteral("bssid");
        QTest::newRow("odd hex") << QByteArray(
            R"({"networks": [{"bssid": "aa:bb:cc:dd:ee:ff", "ies": "000"}]})")
                                 << QStringLiteral("ies");
        QTest::newRow("not hex") << QByteArray(
            R"({"networks": [{"bssid": "aa:bb:cc:dd:ee:ff", "ies": "zz"}]})")
                                 << QStringLiteral("ies");
        QTest::newRow("unknown change")
            << QByteArray(R"({"changes": [{"at": 1, "explode": true}]})")
            << QStringLiteral("a change needs");
        QTest::newRow("unknown rate family")
            << QByteArray(R"({"link": {"bssid": "aa:bb:cc:dd:ee:ff", "txFamily": "wifi7"}})")
            << QStringLiteral("txFamily");
        QTest::newRow("frequency as text")
            << QByteArray(R"({"networks": [{"bssid": "aa:bb:cc:dd:ee:ff", "frequency": "2412"}]})")
            << QStringLiteral("frequency");
    }

    void badScenesAreRefused()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, fault);

        QString error;
        QVERIFY(!WifiScene::fromJson(json, &error));
        QVERIFY(!error.isEmpty());
        // Printing the whole error on failure shows which check rejected the scene.
        QVERIFY2(error.contains(fault), qPrintable(error));
    }

    void missingSceneFile()
    {
        QString error;
        // A missing file gives a null backend and an error, rather than an empty scene.
        QVERIFY(!SimulatedBackend::fromFile(QStringLiteral(LINKPACE_FIXTURES "/no-such-scene.json"),
                                            &error));
        QVERIFY(!error.isEmpty());
    }

    void sharedClientPlaysTheNamedScene()
    {
        // The only caller of shared() in this program, so the variable is read here first.
        qputenv("LINKPACE_WIFI_SCENE", kRoamingScene.toLocal8Bit());
        // The variable must be set before the first call to shared(), the only point where it is
        // read.
        const auto interface = WifiClient::shared().interface();
        QVERIFY(interface);
        QCOMPARE(interface->interfaceName(), QStringLiteral("wlp3s0"));
        // Repeated calls return the same instance.
        QCOMPARE(&WifiClient::shared(), &WifiClient::shared());
    }

    void shippedDemoSceneLoads()
    {
        // The shipped scene is located relative to the fixtures directory.
        WifiClient client(
            sceneBackend(QStringLiteral(LINKPACE_FIXTURES "/../../scenes/demo-home.json")));
        const auto interface = client.interface();
        QVERIFY(interface);
        const auto networks = interface->cachedScanResults();
        QVERIFY(networks);
        // Every one of the 13 networks must have a channel and at least one PHY mode. Exactly one
        // is hidden and exactly one is on 6 GHz.
        QCOMPARE(networks->size(), 13);
        int hidden = 0;
        int sixGigahertz = 0;
        for (const WifiNetwork &network : *networks) {
            QVERIFY(network.wlanChannel);
            QVERIFY(network.phyModes != 0);
            hidden += !network.ssid;
            sixGigahertz += network.wlanChannel->channelBand == CWChannelBand::Band6GHz;
        }
        QCOMPARE(hidden, 1);
        QCOMPARE(sixGigahertz, 1);
        QCOMPARE(interface->security(), std::optional(CWSecurity::WPA3Transition));
    }
};

// Creates a QCoreApplication without a GUI. It supplies the main thread that Recorder compares
// against and the event loop the QTRY_ checks run.
QTEST_GUILESS_MAIN(tst_WifiClient)
#include "tst_WifiClient.moc"
