// SPDX-License-Identifier: GPL-3.0-or-later
#include "Link/LinkSampler.h"
#include "Link/NetworkInfo.h"
#include "SceneClient.h"
#include "ScriptedCounters.h"
#include "Wifi/WifiBackend.h"
#include "Wifi/WifiClient.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTest>

#include <atomic>

using namespace Linkpace;

namespace {

// A radio whose first link reading takes three seconds, as a slow driver's can.
class SlowBackend final : public WifiBackend
{
public:
    // Atomic because link() is called from the sampler's reading, away from the main thread, while
    // the test reads the count on the main thread.
    std::atomic<int> reads = 0;

    std::optional<QString> defaultInterfaceName() override { return QStringLiteral("wlan0"); }
    std::optional<QString> hardwareAddress(const QString &) override { return std::nullopt; }
    bool powerOn(const QString &) override { return true; }
    std::optional<WifiLink> link(const QString &) override
    {
        // Only the first reading is slow; every later one returns at once.
        if (++reads == 1)
            QSemaphore().tryAcquire(1, 3000);
        return WifiLink {};
    }
    std::optional<QList<WifiNetwork>> scan(const QString &, QString *) override
    {
        return std::nullopt;
    }
    std::optional<QList<WifiNetwork>> cachedScanResults(const QString &) override
    {
        return std::nullopt;
    }
    // Refuses to watch the link, so readings come only from the sampler's own requests.
    bool watchLink(QThread *, std::function<void(const QString &)>, QString *) override
    {
        return false;
    }
    void stopWatchingLink() override { }
};

} // namespace

class tst_LinkSampler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each sample's rates are the byte difference to the last readable counters divided by the
    // clock time between them; an unreadable reading yields no traffic and does not move that
    // reference point.
    void ratesCoverTheIntervalSinceTheLastGoodReading()
    {
        auto *counters = new ScriptedCounters;
        // Received and sent totals per reading; the third reading fails.
        counters->answers = {uplink(1000, 500), uplink(2536, 1000), std::nullopt,
                             uplink(4536, 1300)};
        NetworkInfo info(std::unique_ptr<InterfaceCounters>(counters), std::nullopt);
        const auto wifi = sceneClient(LINKPACE_SOURCE_DIR "/scenes/demo-home.json");
        // One clock value per reading, taken in order: 0, 1000, 2000 and 4000 ms.
        QList<qint64> clock = {0, 1000, 2000, 4000};
        LinkSampler sampler(info, wifi.get(), [&clock] { return clock.takeFirst(); });
        QList<LinkSample> samples;
        connect(&sampler, &LinkSampler::sampled, this,
                [&](const LinkSample &sample) { samples.append(sample); });

        sampler.start();
        // The next sample is asked for only once the previous one arrived, so readings, clock
        // values and samples pair up one to one.
        for (int number = 2; number <= 4; ++number) {
            QTRY_COMPARE(samples.size(), number - 1);
            sampler.sampleNow();
        }
        QTRY_COMPARE(samples.size(), 4);
        // The first sample has no earlier reading, so its interval and rates are zero.
        QCOMPARE(samples[0].traffic->intervalMs, 0); // nothing to compare with yet
        QCOMPARE(samples[0].traffic->receivedBytesPerSecond, 0.0);
        QCOMPARE(samples[1].traffic->intervalMs, 1000);
        // (2536 − 1000) bytes over 1000 ms is 1536 bytes per second; sent is (1000 − 500) over 1
        // s.
        QCOMPARE(samples[1].traffic->receivedBytesPerSecond, 1536.0);
        QCOMPARE(samples[1].traffic->sentBytesPerSecond, 500.0);
        QVERIFY(!samples[2].traffic); // the counters could not be read
        // The failed reading at 2000 ms is skipped: the interval runs from the good reading at
        // 1000 ms to 4000 ms.
        QCOMPARE(samples[3].traffic->intervalMs, 3000);
        // (4536 − 2536) bytes over 3 s is 2000/3 bytes per second.
        QCOMPARE(samples[3].traffic->receivedBytesPerSecond, 2000.0 / 3);
        // Samples are numbered from 1, and the unreadable one counts.
        QCOMPARE(sampler.latest().number, 4u);

        // The Wi-Fi link came with every reading.
        QCOMPARE(samples[3].ssid(), "Lindgren-Home");
        // Interface name and hardware address come from the scene's radio.
        QCOMPARE(samples[3].interfaceName, "wlan0");
        QCOMPARE(samples[3].hardwareAddress, "02:6c:70:00:00:01");
    }

    void withoutWifiTheSampleHasTrafficOnly()
    {
        auto *counters = new ScriptedCounters;
        counters->answers = {uplink(1, 1)};
        NetworkInfo info(std::unique_ptr<InterfaceCounters>(counters), std::nullopt);
        // No Wi-Fi client at all: samples still carry traffic but no link, interface or name.
        LinkSampler sampler(info, nullptr);
        sampler.start();
        QTRY_COMPARE(sampler.latest().number, 1u);
        QVERIFY(sampler.latest().traffic);
        QVERIFY(!sampler.latest().interfaceName);
        QVERIFY(!sampler.latest().ssid());
    }

    // A link reading of three seconds: the main thread goes on, and the ticks that fall inside
    // the reading start no other.
    void aSlowReadingNeverStallsTheMainThread()
    {
        auto *counters = new ScriptedCounters;
        counters->answers = {uplink(1, 1)};
        NetworkInfo info(std::unique_ptr<InterfaceCounters>(counters), std::nullopt);
        // Shared so the test keeps a handle on the read count while the client uses the backend.
        auto backend = std::make_shared<SlowBackend>();
        WifiClient wifi(backend);
        LinkSampler sampler(info, &wifi);
        QList<int> readsAtDelivery;
        connect(&sampler, &LinkSampler::sampled, this,
                [&] { readsAtDelivery.append(backend->reads); });

        sampler.start();
        // Waits until the slow first reading has begun.
        QTRY_COMPARE(backend->reads.load(), 1);
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer posted;
            posted.start();
            bool handled = false;
            // A queued call runs only when the main thread's event loop gets to it, so how soon it
            // runs shows whether that loop is blocked.
            QMetaObject::invokeMethod(
                this, [&] { handled = true; }, Qt::QueuedConnection);
            QTRY_VERIFY(handled);
            // Far below the reading's three seconds: nothing on this thread waited for it.
            QVERIFY2(posted.elapsed() < 500, qPrintable(QString::number(posted.elapsed())));
            sampler.sampleNow(); // asked again and again: one more reading, after this one
        }
        // Ten seconds leaves room for the three-second first reading and the ones after it.
        QTRY_VERIFY_WITH_TIMEOUT(readsAtDelivery.size() >= 3, 10000);
        // Each delivered sample comes after exactly one more reading: the requests made during the
        // slow one did not start readings of their own.
        QCOMPARE(readsAtDelivery.mid(0, 3), (QList<int> {1, 2, 3}));
    }
};

QTEST_GUILESS_MAIN(tst_LinkSampler)
#include "tst_LinkSampler.moc"
