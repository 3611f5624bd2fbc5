// SPDX-License-Identifier: GPL-3.0-or-later
#include "Scanner/Records/WifiDetailResultHandler.h"

#include <QRegularExpression>
#include <QTest>

#include <atomic>
#include <thread>

using namespace Linkpace;

namespace {

// Noise is always -90 and the SNR is rssi + 90, so a detail at -40 carries an SNR of 50. Tests
// compare these pointers for identity.
std::shared_ptr<const WifiDetail> detail(const QString &bssid, qint64 rssi,
                                         const QString &ssid = QStringLiteral("home"))
{
    auto made = std::make_shared<WifiDetail>();
    made->bssid = bssid;
    made->ssid = ssid;
    made->rssi = rssi;
    made->noise = -90;
    made->snr = rssi + 90;
    return made;
}

// Merges and returns what the completion received, checking it is called once, synchronously.
WifiDetailResultList merge(WifiDetailResultHandler &handler,
                           const QList<std::shared_ptr<const WifiDetail>> &batch)
{
    // The completion captures by reference, so it must run before mergeScanBatch returns. The
    // count checks that it ran exactly once.
    int calls = 0;
    WifiDetailResultList received;
    handler.mergeScanBatch(batch, [&](const WifiDetailResultList &all) {
        ++calls;
        received = all;
    });
    // qFatal aborts the whole test run, not just the current test function.
    if (calls != 1)
        qFatal("completion called %d times", calls);
    return received;
}

// A hash and then six characters from 1-9 and a-f. Zero and upper case are excluded, leaving the
// 15 symbols counted at the end.
const QRegularExpression kColor(QStringLiteral("^#[1-9a-f]{6}$"));

} // namespace

class tst_WifiDetailResultHandler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // After a single sighting, max, min and average all equal that one RSSI, and each record has
    // exactly one beacon.
    void firstBatchMakesOneRecordPerBssid()
    {
        WifiDetailResultHandler handler;
        const auto all = merge(handler, {detail("aa:01", -40), detail("aa:02", -70)});
        QCOMPARE(all.size(), 2);
        for (const auto &record : all) {
            QCOMPARE(record->beacons().size(), size_t(1));
            QVERIFY(record->exist());
            QCOMPARE(record->maxSignal(), record->wifiDetail()->rssi);
            QCOMPARE(record->minSignal(), record->wifiDetail()->rssi);
            QCOMPARE(record->avgSignal(), double(record->wifiDetail()->rssi));
            QVERIFY2(kColor.match(record->colorHexStr()).hasMatch(),
                     qPrintable(record->colorHexStr()));
            // The beacon keeps the detail's SNR: for -40 that is -40 + 90 = 50.
            QCOMPARE(record->beacons().front().snr(),
                     std::optional<qint64>(record->wifiDetail()->rssi + 90));
        }
    }

    // A network comes, changes, goes and returns: its record, colour and note stay with it.
    void recordsFollowANetworkAcrossScans()
    {
        WifiDetailResultHandler handler;
        const auto first = detail("aa:01", -50, "home");
        merge(handler, {first, detail("aa:02", -80)});
        // results() is keyed by BSSID. The shared pointer is kept so later merges can be seen to
        // update this same record.
        const auto record = handler.results().value("aa:01");
        const QString color = record->colorHexStr();
        record->setAnnotations("kitchen");

        merge(handler, {detail("aa:01", -61, "renamed"), detail("aa:02", -80)});
        QCOMPARE(record->beacons().size(), size_t(2));
        QCOMPARE(record->maxSignal(), -50);
        QCOMPARE(record->minSignal(), -61);
        // The average covers every beacon: (-50 + -61) / 2 = -55.5.
        QCOMPARE(record->avgSignal(), -55.5);
        QCOMPARE(record->wifiDetail(), first); // the first sighting is never replaced
        QCOMPARE(record->wifiDetail()->ssid, "home");
        QCOMPARE(record->latestBeacon().rssi(), -61); // what the views show as the signal
        QCOMPARE(record->latestBeacon().snr(), std::optional<qint64>(29));

        // Leaving a batch clears exist but keeps the record and its history.
        merge(handler, {detail("aa:02", -80)});
        QVERIFY(!record->exist());
        QCOMPARE(record->beacons().size(), size_t(2));

        const auto all = merge(handler, {});
        QCOMPARE(all.size(), 2); // an empty batch still hands over every record
        for (const auto &each : all)
            QVERIFY(!each->exist());
        // Scans without this network add no beacon, so the average is unchanged.
        QCOMPARE(record->avgSignal(), -55.5);

        // On its return the network gets the same record back. -45 raises the maximum above -50,
        // and the colour and note it had survive.
        merge(handler, {detail("aa:01", -45)});
        QVERIFY(record->exist());
        QCOMPARE(record->maxSignal(), -45);
        QCOMPARE(record->colorHexStr(), color);
        QCOMPARE(record->annotations(), "kitchen");
        QCOMPARE(handler.results().value("aa:01"), record);
        // Three beacons now average (-50 - 61 - 45) / 3 = -52, which lies between -61 and -45.
        QVERIFY(record->minSignal() <= record->avgSignal()
                && record->avgSignal() <= record->maxSignal());
    }

    // Withheld BSSIDs all fold into one record, and a BSSID twice in a batch gains two beacons.
    void repeatedBssidsInOneBatch()
    {
        WifiDetailResultHandler handler;
        const auto firstHidden = detail("", -60, "cafe");
        // Both hidden networks have an empty BSSID, and aa:01 appears twice in the same batch.
        merge(handler,
              {firstHidden, detail("", -70, "office"), detail("aa:01", -50), detail("aa:01", -54)});
        QCOMPARE(handler.results().size(), 2);
        const auto hidden = handler.results().value("");
        // The record keeps the first hidden sighting ("cafe"), not the later "office".
        QCOMPARE(hidden->wifiDetail(), firstHidden);
        QCOMPARE(hidden->beacons().size(), size_t(2));
        // (-60 + -70) / 2 = -65.
        QCOMPARE(hidden->avgSignal(), -65.0);
        const auto twice = handler.results().value("aa:01");
        QCOMPARE(twice->beacons().size(), size_t(2));
        // The second aa:01 sighting at -54 becomes the minimum below -50.
        QCOMPARE(twice->minSignal(), -54);
        QVERIFY(twice->exist() && hidden->exist());
    }

    // A network whose noise was not measured keeps that in its beacons: no 0 dBm, no SNR.
    void unmeasuredNoiseStaysUnknown()
    {
        // Copies the helper's detail so noise and SNR can be cleared on a mutable object.
        auto quiet = std::make_shared<WifiDetail>(*detail("aa:01", -50));
        quiet->noise.reset();
        quiet->snr.reset();
        WifiDetailResultHandler handler;
        merge(handler, {quiet});
        merge(handler, {detail("aa:01", -55)});
        const auto record = handler.results().value("aa:01");
        QVERIFY(!record->beacons().front().noise().has_value());
        QVERIFY(!record->beacons().front().snr().has_value());
        QCOMPARE(record->beacons().back().noise(), std::optional<qint64>(-90));
        // The second scan measured noise: SNR -55 + 90 = 35.
        QCOMPARE(record->beacons().back().snr(), std::optional<qint64>(35));
        // Key paths read the record's first sighting, which had no noise, so they give an invalid
        // QVariant rather than 0.
        QVERIFY(!record->valueForKeyPath("wifiDetail.noise").isValid());
        QVERIFY(!record->valueForKeyPath("wifiDetail.snr").isValid());
    }

    // Beacons are kept packed and read back as they went in: time to a tenth of a second from
    // the record's first beacon (earlier too, should the clock step back), signal and noise in
    // whole dBm, unknown noise as unknown, the SNR from the two.
    void compactBeaconsRoundTrip_data()
    {
        // Each row appends a second beacon `after` ms past the first, and expects it back at
        // `readAfter`.
        QTest::addColumn<qint64>("after"); // ms after the first beacon
        QTest::addColumn<qint64>("rssi");
        QTest::addColumn<std::optional<qint64>>("noise");
        QTest::addColumn<qint64>("readAfter");
        QTest::newRow("a scan later")
            << qint64(5000) << qint64(-67) << std::optional<qint64>(-95) << qint64(5000);
        // Offsets are rounded to the nearest tenth of a second: 5049 reads as 5000 and 5051 as
        // 5100.
        QTest::newRow("rounded down to a tenth")
            << qint64(5049) << qint64(-30) << std::optional<qint64>(-101) << qint64(5000);
        QTest::newRow("rounded up to a tenth")
            << qint64(5051) << qint64(-30) << std::optional<qint64>(-101) << qint64(5100);
        QTest::newRow("unknown noise")
            << qint64(100) << qint64(-88) << std::optional<qint64>() << qint64(100);
        // One hour earlier than the first beacon, with signal and noise both at -127.
        QTest::newRow("clock stepped back")
            << qint64(-3600000) << qint64(-127) << std::optional<qint64>(-127) << qint64(-3600000);
        // 366 days in ms, i.e. 31,622,400,000.
        QTest::newRow("a year on") << qint64(366) * 86400000 << qint64(0)
                                   << std::optional<qint64>(-20) << qint64(366) * 86400000;
    }

    void compactBeaconsRoundTrip()
    {
        QFETCH(qint64, after);
        QFETCH(qint64, rssi);
        QFETCH(std::optional<qint64>, noise);
        QFETCH(qint64, readAfter);
        // The 123 ms remainder shows that the first time is kept exactly and only offsets from it
        // are rounded.
        const qint64 first = 1765000000123;
        BeaconList beacons;
        // The first beacon gets an explicit SNR of 40. The second gets an empty one and is
        // expected to read back rssi minus noise, e.g. -67 - (-95) = 28.
        beacons.append(Beacon(first, -50, -90, 40));
        beacons.append(Beacon(first + after, rssi, noise, {}));
        QCOMPARE(beacons.size(), size_t(2));
        QCOMPARE(beacons.front().msecsSinceEpoch(), first);
        QCOMPARE(beacons.front().snr(), std::optional<qint64>(40));
        const Beacon read = beacons.back();
        QCOMPARE(read.msecsSinceEpoch(), first + readAfter);
        QCOMPARE(read.timestamp().toMSecsSinceEpoch(), first + readAfter);
        QCOMPARE(read.rssi(), rssi);
        QCOMPARE(read.noise(), noise);
        QCOMPARE(read.snr(), noise ? std::optional<qint64>(rssi - *noise) : std::nullopt);
    }

    // Beacons lie in chunks that double in size: a list grown past a chunk's end reads back every
    // beacon as it went in, by index and in order, however the clock went meanwhile.
    void beaconsReadBackAcrossChunks_data()
    {
        // Row counts follow the chunk sums named in the rows: 8, then 8 + 16 = 24, then 8 + ... +
        // 128 = 248, and 248 + 64 = 312, where 64 is a quarter of the next 256.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("steppedBackAt"); // the clock goes back an hour before this one
        QTest::newRow("one") << 1 << -1;
        QTest::newRow("the first chunk full") << 8 << -1;
        QTest::newRow("one into the second") << 9 << -1;
        QTest::newRow("the second full, stepped back in it") << 24 << 20;
        QTest::newRow("one into the third, stepped back at its start") << 25 << 24;
        QTest::newRow("the last whole level full") << 248 << -1;
        QTest::newRow("the first quarter of a level full") << 312 << -1;
        QTest::newRow("one into its second quarter, stepped back there") << 313 << 312;
        QTest::newRow("an hour of scans") << 720 << -1;
        QTest::newRow("a level full, stepped back before its end") << 1016 << 1015;
        QTest::newRow("one into the next") << 1017 << 500;
        QTest::newRow("three hours of scans, stepped back at a quarter's end") << 2160 << 2039;
        QTest::newRow("into a quarter of 2,048, stepped back at a level's end") << 12000 << 8183;
    }

    void beaconsReadBackAcrossChunks()
    {
        QFETCH(int, count);
        QFETCH(int, steppedBackAt);
        const qint64 first = 1765000000000;
        // Scans every 5 s. From steppedBackAt on, the bool multiplies to subtract one hour; -1
        // means the clock never steps back.
        const auto timeOf = [&](int i) {
            return first + qint64(i) * 5000 - (steppedBackAt >= 0 && i >= steppedBackAt) * 3600000;
        };
        // RSSI cycles from -20 down to -99. Noise is unknown on every seventh beacon and otherwise
        // runs from -90 to -98.
        const auto rssiOf = [](int i) { return qint64(-20 - i % 80); };
        const auto noiseOf = [](int i) {
            return i % 7 == 0 ? std::nullopt : std::optional<qint64>(-90 - i % 9);
        };
        BeaconList beacons;
        for (int i = 0; i < count; ++i)
            beacons.append(Beacon(timeOf(i), rssiOf(i), noiseOf(i), {}));
        QCOMPARE(beacons.size(), size_t(count));
        int i = 0;
        for (const Beacon &beacon : beacons) {
            QCOMPARE(beacon.msecsSinceEpoch(), timeOf(i));
            QCOMPARE(beacon.rssi(), rssiOf(i));
            QCOMPARE(beacon.noise(), noiseOf(i));
            // Indexed reads must agree with iteration for every position, including those in later
            // chunks.
            QCOMPARE(beacons.msecsSinceEpochAt(size_t(i)), timeOf(i));
            QCOMPARE(beacons.rssiAt(size_t(i)), rssiOf(i));
            QCOMPARE(beacons[size_t(i)].rssi(), rssiOf(i));
            ++i;
        }
        QCOMPARE(i, count);
        QCOMPARE(beacons.back().msecsSinceEpoch(), timeOf(count - 1));
        // Room for later beacons: at most as much as the beacons take while the chunks are
        // small, a quarter of that beyond.
        QVERIFY(beacons.heapBytes() >= size_t(count) * 8);
        // 8 bytes per beacon at least. Examples of the upper bound: 248 beacons allow (496 + 8) *
        // 8 bytes, and 720 allow (900 + 8) * 8.
        QVERIFY(beacons.heapBytes()
                <= (count <= 248 ? size_t(count) * 2 + 8 : size_t(count) * 5 / 4 + 8) * 8);
    }

    // Another thread reads the beacons it was handed while this one appends many more: what it
    // reads never moves under it.
    void beaconsReadWhileAppending()
    {
        BeaconList beacons;
        const qint64 first = 1765000000000;
        // The reader only touches these first 1000 beacons, which are already appended before the
        // thread starts.
        constexpr int kHanded = 1000;
        for (int i = 0; i < kHanded; ++i)
            beacons.append(Beacon(first + i * 100, -(i % 100), -95, {}));
        std::atomic<bool> appended = false;
        std::atomic<int> wrong = 0;
        // Runs the full check at least once and repeats it until appending ends. Mismatches are
        // counted atomically and checked after join, on the test thread.
        std::thread reader([&] {
            do {
                for (int i = 0; i < kHanded; ++i)
                    if (beacons.msecsSinceEpochAt(size_t(i)) != first + i * 100
                        || beacons.rssiAt(size_t(i)) != -(i % 100))
                        ++wrong;
            } while (!appended);
        });
        // 199,000 more appends, crossing many chunk boundaries while the reader runs.
        for (int i = kHanded; i < 200000; ++i)
            beacons.append(Beacon(first + i * 100, -(i % 100), -95, {}));
        appended = true;
        reader.join();
        QCOMPARE(wrong.load(), 0);
        // Index 199999 has an RSSI of -(199999 % 100) = -99.
        QCOMPARE(beacons.rssiAt(199999), -99);
    }

    // Tests and tools make records with the times and colours they choose.
    void chosenClockAndColours()
    {
        qint64 now = 1000;
        int made = 0;
        // The handler takes a millisecond clock and a colour maker. The counter makes colours
        // follow creation order.
        WifiDetailResultHandler handler([&now] { return now; },
                                        [&made] { return QStringLiteral("#00000%1").arg(++made); });
        merge(handler, {detail("aa:01", -50), detail("aa:02", -60)});
        now = 6000;
        merge(handler, {detail("aa:01", -55)});
        const auto first = handler.results().value("aa:01");
        QCOMPARE(first->colorHexStr(), "#000001");
        QCOMPARE(handler.results().value("aa:02")->colorHexStr(), "#000002");
        // Beacon times come from the injected clock, read at each merge.
        QCOMPARE(first->beacons().front().timestamp().toMSecsSinceEpoch(), 1000);
        QCOMPARE(first->beacons().back().timestamp().toMSecsSinceEpoch(), 6000);
    }

    // Each row reads one key path from a record built from a single detail, with band set to 2.
    void sortKeys_data()
    {
        QTest::addColumn<QString>("keyPath");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("detail text") << "wifiDetail.ssid" << QVariant("home");
        QTest::newRow("detail number") << "wifiDetail.rssi" << QVariant(qint64(-50));
        // Enumerated fields come back as their raw qint64 value rather than as text.
        QTest::newRow("detail band as raw number") << "wifiDetail.band" << QVariant(qint64(2));
        QTest::newRow("measured noise") << "wifiDetail.noise" << QVariant(qint64(-90));
        QTest::newRow("record figure") << "maxSignal" << QVariant(qint64(-50));
        // exist comes back as an int, 1 for true.
        QTest::newRow("exist as a number") << "exist" << QVariant(1);
        // A note that was never set reads back as an empty string, not as an invalid value.
        QTest::newRow("note") << "annotations" << QVariant("");
        QTest::newRow("unknown") << "wifiDetail.nothing" << QVariant();
        // beacons is a member but not a sort key, so it gives an invalid QVariant.
        QTest::newRow("not a key") << "beacons" << QVariant();
    }

    void sortKeys()
    {
        QFETCH(QString, keyPath);
        QFETCH(QVariant, value);
        auto made = std::make_shared<WifiDetail>(*detail("aa:01", -50));
        made->band = 2;
        WifiDetailResultHandler handler;
        merge(handler, {made});
        QCOMPARE(handler.results().value("aa:01")->valueForKeyPath(keyPath), value);
    }

    void coloursUseTheWholeAlphabetButZero()
    {
        QSet<QChar> used;
        // 2000 colours give 12,000 digits, enough for every one of the 15 allowed characters to
        // appear.
        for (int i = 0; i < 2000; ++i) {
            const QString color = randomColorHexString();
            QVERIFY(kColor.match(color).hasMatch());
            for (QChar c : color.mid(1))
                used.insert(c);
        }
        QCOMPARE(used.size(), 15);
    }
};

// Runs with a QCoreApplication only, since the tests need no GUI.
QTEST_GUILESS_MAIN(tst_WifiDetailResultHandler)
#include "tst_WifiDetailResultHandler.moc"
