// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scanner/Records/WifiDiscovery.h"
#include "SceneClient.h"
#include "Wifi/WifiClient.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace Linkpace;

namespace {

// Every built network gets the SSID "net " plus its BSSID and a noise of -92. Each listed mode and
// security kind sets its own bit.
WifiNetwork network(const QString &bssid, int rssi, QList<CWPHYMode> modes, QList<CWSecurity> kinds,
                    std::optional<WifiChannel> channel = std::nullopt)
{
    WifiNetwork made;
    made.bssid = bssid;
    made.ssid = QStringLiteral("net ") + bssid;
    made.rssiValue = rssi;
    made.noiseMeasurement = -92;
    made.wlanChannel = channel;
    for (CWPHYMode mode : modes)
        made.phyModes |= WifiNetwork::phyBit(mode);
    for (CWSecurity kind : kinds)
        made.securityKinds |= WifiNetwork::securityBit(kind);
    return made;
}

// Converts one network with no joined link and an empty vendor list, and returns its single
// detail.
std::shared_ptr<const WifiDetail> only(const WifiNetwork &made)
{
    return WifiDiscovery::convert({made}, std::nullopt, VendorList()).first();
}

// Records what the scanner reports.
class Receiver final : public QObject
{
    Q_OBJECT
public:
    // Each batch is stored in arrival order. scansOfAScene counts them to know when a scan's
    // results have landed.
    QList<WifiDetailBatch> batches;
    // True for every announced start and false for every announced stop, in order.
    QList<bool> states;
    int failures = 0;

    void listen(WifiDiscovery &discovery)
    {
        connect(&discovery, &WifiDiscovery::wifiDiscoveryDidUpdate, this,
                &Receiver::wifiDiscoveryDidUpdate);
        connect(&discovery, &WifiDiscovery::wifiDiscoveryScanStateChanged, this,
                [this](bool scanning) { states.append(scanning); });
        connect(&discovery, &WifiDiscovery::wifiDiscoveryDidFail, this, [this] {
            // Failures must be reported on the main thread, as batches are.
            QVERIFY(QThread::currentThread() == QCoreApplication::instance()->thread());
            ++failures;
        });
    }

private:
    void wifiDiscoveryDidUpdate(const WifiDetailBatch &batch)
    {
        QVERIFY(QThread::currentThread() == QCoreApplication::instance()->thread());
        batches.append(batch);
    }
};

} // namespace

class tst_WifiDiscovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signalFigures_data()
    {
        using Figure = std::optional<qint64>;
        QTest::addColumn<int>("rssi");
        QTest::addColumn<std::optional<int>>("noise");
        QTest::addColumn<Figure>("snr");
        QTest::addColumn<double>("ratio");
        // SNR is rssi minus noise: -20 - (-92) = 72. The strength ratio is clamped to 0..1, so -20
        // gives 1.0, -60 gives 0.5 and -95 gives 0.0.
        QTest::newRow("strong, clamped") << -20 << std::optional(-92) << Figure(72) << 1.0;
        QTest::newRow("middle") << -60 << std::optional(-92) << Figure(32) << 0.5;
        QTest::newRow("weak, clamped") << -95 << std::optional(-92) << Figure(-3) << 0.0;
        // An RSSI of 0 counts as no reading: no SNR and a ratio of 0.
        QTest::newRow("no reading") << 0 << std::optional(-92) << Figure() << 0.0;
        // Without noise there is no SNR, but the ratio still comes from the RSSI alone.
        QTest::newRow("no noise measured") << -60 << std::optional<int>() << Figure() << 0.5;
    }

    void signalFigures()
    {
        QFETCH(int, rssi);
        QFETCH(std::optional<int>, noise);
        QFETCH(std::optional<qint64>, snr);
        QFETCH(double, ratio);
        WifiNetwork seen = network("aa:00", rssi, {}, {});
        seen.noiseMeasurement = noise;
        const auto detail = only(seen);
        QCOMPARE(detail->rssi, rssi);
        QCOMPARE(detail->noise, std::optional<qint64>(noise));
        QCOMPARE(detail->snr, snr);
        QCOMPARE(detail->strengthRatio, ratio);
    }

    void modesAndRates_data()
    {
        QTest::addColumn<QList<CWPHYMode>>("modes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("maxRate");
        using M = CWPHYMode;
        // Mode letters are sorted and joined with slashes, and the top rate follows the best older
        // mode: 866.7 with ac, 450 with n over b and g, 11 for b alone.
        QTest::newRow("a, n, ac") << QList {M::Mode11a, M::Mode11n, M::Mode11ac} << "a/ac/n"
                                  << 866.7;
        QTest::newRow("b, g, n") << QList {M::Mode11b, M::Mode11g, M::Mode11n} << "b/g/n" << 450.0;
        QTest::newRow("b only") << QList {M::Mode11b} << "b" << 11.0;
        // With no modes known, the text is the untranslated localization key.
        QTest::newRow("none known") << QList<M> {} << "Filter.Mode.Unknown" << 0.0;
        // The rates of the newer modes are the network's own (set below for every row).
        QTest::newRow("a, n, ac, ax")
            << QList {M::Mode11a, M::Mode11n, M::Mode11ac, M::Mode11ax} << "a/ac/ax/n" << 1201.0;
        QTest::newRow("ax alone") << QList {M::Mode11ax} << "ax" << 1201.0;
        QTest::newRow("ax and be") << QList {M::Mode11ax, M::Mode11be} << "ax/be" << 5764.7;
    }

    void modesAndRates()
    {
        QFETCH(QList<CWPHYMode>, modes);
        QFETCH(QString, text);
        QFETCH(double, maxRate);
        WifiNetwork offered = network("aa:00", -50, modes, {});
        // Set on every row, but only rows with ax or be take these rates.
        offered.heMaxRate = 1201.0;
        offered.ehtMaxRate = 5764.7;
        const auto detail = only(offered);
        QCOMPARE(detail->strModes, text);
        QCOMPARE(detail->maxRate, maxRate);
    }

    void securityKinds_data()
    {
        QTest::addColumn<QList<CWSecurity>>("kinds");
        QTest::addColumn<QList<qint64>>("listed");
        QTest::addColumn<QString>("text");
        using S = CWSecurity;
        QTest::newRow("open") << QList {S::None} << QList<qint64> {0} << "None";
        // The umbrella Personal kind is dropped, leaving WPA2 Personal listed as 4.
        QTest::newRow("WPA2 with its umbrella kind")
            << QList {S::WPA2Personal, S::Personal} << QList<qint64> {4} << "WPA2 Personal";
        QTest::newRow("WPA and WPA2 apart")
            << QList {S::WPAPersonal, S::WPA2Personal} << QList<qint64> {2, 4}
            << "WPA Personal, WPA2 Personal";
        // The transition network is listed as both WPA2 (4) and WPA3 (11).
        QTest::newRow("transition lists WPA2 and WPA3")
            << QList {S::WPA2Personal, S::Personal, S::WPA3Personal, S::WPA3Transition}
            << QList<qint64> {4, 11} << "WPA2 Personal, WPA3 Personal";
        QTest::newRow("WPA3 only is not left blank")
            << QList {S::Personal, S::WPA3Personal} << QList<qint64> {11} << "WPA3 Personal";
        // An unreadable kind is listed by its own raw enumeration value.
        QTest::newRow("unreadable")
            << QList {S::Unknown} << QList<qint64> {qint64(S::Unknown)} << "Unknown";
        // Offering no security kinds gives an empty list and empty text.
        QTest::newRow("nothing offered") << QList<S> {} << QList<qint64> {} << "";
    }

    void securityKinds()
    {
        QFETCH(QList<CWSecurity>, kinds);
        QFETCH(QList<qint64>, listed);
        QFETCH(QString, text);
        const auto detail = only(network("aa:00", -50, {}, kinds));
        QCOMPARE(detail->security, listed);
        QCOMPARE(detail->strSecurity, text);
    }

    void namesChannelsAndVendors()
    {
        // No SSID, a BSSID whose first three bytes match the vendor line below, and IBSS set.
        WifiNetwork hidden =
            network("00:00:0c:01:02:03", -50, {}, {},
                    WifiChannel {44, CWChannelBand::Band5GHz, CWChannelWidth::Width80MHz});
        hidden.ssid.reset();
        hidden.countryCode = "DE";
        hidden.ibss = true;
        // Clearing the BSSID gives an empty string, an unknown vendor key, and channel 0 with an
        // unknown band and width.
        WifiNetwork bare = network("", -70, {}, {});
        bare.bssid.reset();
        const WifiNetwork sixGHz =
            network("02:00:00:00:00:06", -60, {}, {},
                    WifiChannel {5, CWChannelBand::Band6GHz, CWChannelWidth::Width160MHz});
        const VendorList vendors = VendorList::fromText("00000C  Cisco Systems, Inc\n");
        const auto batch = WifiDiscovery::convert({hidden, bare, sixGHz}, std::nullopt, vendors);

        QCOMPARE(batch[0]->ssid, "List.NetworkName.HiddenNetwork"); // no texts loaded: the key
        QCOMPARE(batch[0]->vendor, "Cisco Systems, Inc");
        QCOMPARE(batch[0]->channel, 44);
        QCOMPARE(batch[0]->strBand, "5 GHz");
        QCOMPARE(batch[0]->strBandWidth, "80 MHz");
        // An IBSS network is typed as ad-hoc, and the others as Infrastructure.
        QCOMPARE(batch[0]->type, "ad-hoc");
        QCOMPARE(batch[0]->countryCode, "DE");

        QCOMPARE(batch[1]->bssid, "");
        QCOMPARE(batch[1]->vendor, "Filter.Vendor.Unknown");
        QCOMPARE(batch[1]->channel, 0);
        QCOMPARE(batch[1]->strBand, "Unknown");
        QCOMPARE(batch[1]->strBandWidth, "Unknown");
        QCOMPARE(batch[1]->type, "Infrastructure");
        QCOMPARE(batch[1]->countryCode, "");

        // The 6 GHz band is stored as raw value 3.
        QCOMPARE(batch[2]->band, 3);
        QCOMPARE(batch[2]->strBand, "6 GHz");
        QCOMPARE(batch[2]->strBandWidth, "160 MHz");
    }

    // The network whose BSSID matches the link comes first. With three networks, the one that was
    // first ends up last and the middle one stays.
    void theJoinedNetworkLeadsWithLiveFigures()
    {
        const QList<WifiNetwork> networks = {
            network("aa:01", -70, {CWPHYMode::Mode11n}, {CWSecurity::None}),
            network("aa:02", -60, {CWPHYMode::Mode11n}, {CWSecurity::None}),
            network("aa:03", -50, {CWPHYMode::Mode11a, CWPHYMode::Mode11ac},
                    {CWSecurity::WPA2Personal}),
        };
        WifiLink link;
        link.bssid = "aa:03";
        link.transmitRate = 780.0;
        link.activePHYMode = CWPHYMode::Mode11ac;
        link.noiseMeasurement = -95;
        link.security = CWSecurity::WPA3Transition;
        const auto batch = WifiDiscovery::convert(networks, link, VendorList());
        QCOMPARE(batch[0]->bssid, "aa:03");
        QCOMPARE(batch[1]->bssid, "aa:02");
        QCOMPARE(batch[2]->bssid, "aa:01"); // the first moved to the end
        // From the link come the transmit rate, the active mode (raw 5), the link's noise and its
        // security (raw 13), all in place of the scan's values.
        QCOMPARE(batch[0]->maxRate, 780.0);
        QCOMPARE(batch[0]->modes, QList<qint64> {5});
        QCOMPARE(batch[0]->noise, std::optional<qint64>(-95));
        QCOMPARE(batch[0]->security, QList<qint64> {13});
        // Figures worked out from the beacon stay.
        QCOMPARE(batch[0]->snr, std::optional<qint64>(42));
        // A link that gives no noise figure leaves the scan's.
        link.noiseMeasurement.reset();
        QCOMPARE(WifiDiscovery::convert(networks, link, VendorList())[0]->noise,
                 std::optional<qint64>(-92));
        // The texts still describe what the scan offered, not the link's own mode and security.
        QCOMPARE(batch[0]->strModes, "a/ac");
        QCOMPARE(batch[0]->strSecurity, "WPA2 Personal");
    }

    // The scanner over the demo scene: batches arrive on the main thread, the joined one first.
    void scansOfAScene()
    {
        // A client that replays the scene file instead of a real Wi-Fi interface.
        auto client = sceneClient(LINKPACE_SOURCE_DIR "/scenes/demo-home.json");
        WifiDiscovery discovery(*client, VendorList::load());
        Receiver receiver;
        receiver.listen(discovery);
        discovery.startScan();
        // The start is announced synchronously, before any event processing.
        QCOMPARE(receiver.states, QList<bool> {true});
        QVERIFY(discovery.isScanning());
        // Spins the event loop until the first batch arrives.
        QTRY_COMPARE(receiver.batches.size(), 1);
        const WifiDetailBatch &batch = receiver.batches.first();
        // The scene holds 13 networks, and the one the interface is joined to comes first.
        QCOMPARE(batch.size(), 13);
        QCOMPARE(batch.first()->bssid, client->interface()->bssid().value());

        discovery.findNetworks(); // a tick: a scan, then its batch
        QTRY_COMPARE(receiver.batches.size(), 2);
        discovery.stopScan();
        // Stopping announces false synchronously.
        QCOMPARE(receiver.states, (QList<bool> {true, false}));
        QVERIFY(!discovery.isScanning());
        QCOMPARE(receiver.failures, 0);
    }

    // Started and stopped a thousand times at random moments, scans and their results under way,
    // and now and then gone while scanning: each start and stop is told, nothing fails (and the
    // sanitizers see no fault and no leak).
    void startsAndStopsAtRandom()
    {
        auto client = sceneClient(LINKPACE_SOURCE_DIR "/scenes/demo-home.json");
        Receiver receiver;
        QRandomGenerator *random = QRandomGenerator::global();
        auto discovery = std::make_unique<WifiDiscovery>(*client, VendorList());
        receiver.listen(*discovery);
        int starts = 0;
        // Each cycle starts, sometimes asks for a scan, runs 0 to 19 event-loop turns, then stops
        // or, about one time in twenty, drops the scanner.
        for (int cycle = 0; cycle < 1000; ++cycle) {
            discovery->startScan();
            ++starts;
            if (random->bounded(2))
                discovery->findNetworks();
            for (int turns = random->bounded(20); turns > 0; --turns)
                QCoreApplication::processEvents();
            if (random->bounded(20) == 0) {
                // Replacing the unique_ptr destroys the old scanner while it is still scanning.
                discovery = std::make_unique<WifiDiscovery>(*client, VendorList());
                receiver.listen(*discovery);
                --starts; // its stop is never told
                continue;
            }
            discovery->stopScan();
            QVERIFY(!discovery->isScanning());
        }
        discovery.reset();
        // Every start that was not dropped was followed by exactly one false state.
        QCOMPARE(receiver.states.count(false), starts);
        QCOMPARE(receiver.failures, 0);
        // Results still queued for scanners gone by run now, and reach no one.
        QCoreApplication::processEvents();
    }

    void scansThatCannotRun_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<bool>("ticking");
        // Without an interface the scan fails and nothing ticks. With the radio off it fails but
        // keeps ticking.
        QTest::newRow("no interface") << "no-interface.json" << false;
        QTest::newRow("radio off") << "radio-off.json" << true;
    }

    void scansThatCannotRun()
    {
        QFETCH(QString, scene);
        QFETCH(bool, ticking);
        auto client = sceneClient(LINKPACE_FIXTURES "/scenes/" + scene);
        WifiDiscovery discovery(*client, VendorList());
        Receiver receiver;
        receiver.listen(discovery);
        discovery.startScan();
        // The failure arrives within startScan itself, and the start is still announced.
        QCOMPARE(receiver.failures, 1);
        QCOMPARE(receiver.states, QList<bool> {true});
        QCOMPARE(discovery.isScanning(), ticking);
        QVERIFY(receiver.batches.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_WifiDiscovery)
#include "tst_WifiDiscovery.moc"
