// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedCounters.h"

#include "Link/LinkDrain.h"

#include <QSignalSpy>
#include <QTest>

using namespace Linkpace;

// LinkDrain is given interface counters and a clock; after a download it polls the received bytes
// and calls back once the link has gone quiet or a time limit is reached.
class tst_LinkDrain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The counters step 100 ms of the test's clock per reading; the download measured 1 MB/s, so
    // the link is quiet below 100 kB/s.
    void theUploadWaitsForTheTail_data()
    {
        // Values past the end of the list repeat its last one (see the loop below), so a one-value
        // row means that rate forever.
        QTest::addColumn<QList<qint64>>("receivedPerStep"); // bytes per 100 ms, after the start
        QTest::addColumn<qint64>("drainedAtMs");

        // 5,000 bytes in 100 ms is 50 kB/s, below the quiet mark, so the first poll already ends
        // the wait at 100 ms.
        QTest::newRow("quiet at once") << QList<qint64> {5'000} << qint64(100);
        // 900, 600 and 200 kB/s keep the wait going; 9,000 bytes (90 kB/s) on the fourth poll is
        // quiet, so it ends at 400 ms.
        QTest::newRow("tail for 300 ms")
            << QList<qint64> {90'000, 60'000, 20'000, 9'000, 0} << qint64(400);
        // 10,000 bytes in 100 ms is exactly 100 kB/s, a tenth of the download, and does not count
        // as quiet; 9,999 does, at 200 ms.
        QTest::newRow("a tenth is not quiet") << QList<qint64> {10'000, 9'999} << qint64(200);
        // A steady 1 MB/s never goes quiet; the wait gives up at 1,500 ms, fifteen polls in.
        QTest::newRow("never quiet: 1.5 s at most") << QList<qint64> {100'000} << qint64(1500);
        // The total drops by 1,000,000 at the first poll; that ends the wait at 100 ms rather than
        // being read as a huge rate.
        QTest::newRow("counter went back") << QList<qint64> {-1'000'000} << qint64(100);
    }

    void theUploadWaitsForTheTail()
    {
        QFETCH(QList<qint64>, receivedPerStep);
        QFETCH(qint64, drainedAtMs);
        // LinkDrain takes ownership through the unique_ptr below; the raw pointer is kept only to
        // script the answers first.
        auto *counters = new ScriptedCounters;
        // Started at 50 million so twenty steps of -1,000,000 still leave the total above zero.
        quint64 total = 50'000'000;
        // The first answer is the reading at the start of the wait; each later one adds that
        // step's bytes to the received total.
        counters->answers.append(uplink(total, 0));
        // Twenty poll answers cover the 1.5 s limit (fifteen polls) with room to spare.
        for (qint64 step = 0; step < 20; ++step) {
            // Adding quint64 of a negative step wraps around, which is the same as subtracting it.
            total += quint64(receivedPerStep.value(step, receivedPerStep.last()));
            counters->answers.append(uplink(total, 0));
        }
        qint64 clockMs = 0;
        bool started = false;
        LinkDrain drain(std::unique_ptr<InterfaceCounters>(counters), [&] {
            // The start reads the clock once; each poll after it is 100 ms later.
            if (started)
                clockMs += LinkDrain::kPollMs;
            // The first call returns 0 without advancing, so the start is at 0 ms and poll n reads
            // n × kPollMs.
            started = true;
            return clockMs;
        });
        int drained = 0;
        // The download measured 1,000,000 bytes per second; the callback counts how often the wait
        // ends.
        drain.wait(1'000'000, [&] { ++drained; });
        // Right after wait() the drain is still waiting: nothing ends inside the call.
        QVERIFY(drain.isWaiting());
        // Real time allowed for the polls; the scripted clock below then tells at which poll the
        // wait ended.
        QTRY_COMPARE_WITH_TIMEOUT(drained, 1, 5000);
        QCOMPARE(clockMs, drainedAtMs);
        QVERIFY(!drain.isWaiting());
    }

    void nothingToWaitFor_data()
    {
        // readable false makes the only counters answer nullopt; the other rows give a readable
        // answer but a download rate of zero or NaN.
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("download");
        QTest::newRow("no counters") << false << 1e6;
        QTest::newRow("the download moved nothing") << true << 0.0;
        QTest::newRow("not a number") << true << qQNaN();
    }

    // Ends from the event loop, never inside wait(): the caller may not be ready for it yet.
    void nothingToWaitFor()
    {
        QFETCH(bool, readable);
        QFETCH(double, download);
        auto *counters = new ScriptedCounters;
        counters->answers = {readable ? std::optional(uplink(1, 1)) : std::nullopt};
        LinkDrain drain((std::unique_ptr<InterfaceCounters>(counters)));
        int drained = 0;
        // In every row there is nothing to wait for, yet the callback must not run until control
        // returns to the event loop.
        drain.wait(download, [&] { ++drained; });
        QCOMPARE(drained, 0);
        QTRY_COMPARE(drained, 1);
    }

    // The counters are unreadable, so each wait ends on the next turn of the event loop; a
    // cancelled wait must not call its callback even then.
    void aCancelledWaitEndsNothing()
    {
        auto *counters = new ScriptedCounters;
        counters->answers = {std::nullopt};
        LinkDrain drain((std::unique_ptr<InterfaceCounters>(counters)));
        int first = 0;
        int second = 0;
        drain.wait(1e6, [&] { ++first; });
        drain.cancel();
        drain.wait(1e6, [&] { ++second; });
        QTRY_COMPARE(second, 1);
        // Processes any end still posted for the first wait before checking that it never reached
        // its callback.
        QCoreApplication::processEvents();
        QCOMPARE(first, 0);
    }
};

QTEST_GUILESS_MAIN(tst_LinkDrain)
#include "tst_LinkDrain.moc"
