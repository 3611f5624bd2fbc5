// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/CoalescedValue.h"
#include "Platform/Dispatch.h"

#include <QMutex>
#include <QSemaphore>
#include <QTest>
#include <QThread>

using namespace Linkpace;

// Each slot waits with QTRY_* macros, which keep processing events on this thread until the
// condition holds or they time out, so queued work gets its chance to run.
class tst_Dispatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mainQueueRunsInOrderOnTheMainThread()
    {
        QList<int> order;
        QList<bool> onMain;
        for (int i = 0; i < 5; ++i)
            Dispatch::mainAsync([&, i] {
                order.append(i);
                onMain.append(QThread::currentThread() == QCoreApplication::instance()->thread());
            });
        QVERIFY(order.isEmpty()); // queued, never run inline
        QTRY_COMPARE(order, (QList<int> {0, 1, 2, 3, 4}));
        // This is checked only after the wait, so it covers every recorded run: each must have
        // found itself on the application's thread.
        QVERIFY(!onMain.contains(false));
    }

    void workFromAnotherThreadComesBackInOrder()
    {
        QList<int> order;
        QSemaphore done;
        // Posting from a worker shows that the main queue keeps order across threads as well as
        // within the main one.
        Dispatch::globalAsync(Dispatch::Priority::Default, [&] {
            QVERIFY(QThread::currentThread() != QCoreApplication::instance()->thread());
            for (int i = 0; i < 100; ++i)
                Dispatch::mainAsync([&order, i] { order.append(i); });
            // It is queued after the hundred mainAsync calls, and with a zero delay it must still
            // land after them, which order.last() == -1 asserts.
            Dispatch::mainAfter(0, [&order] { order.append(-1); });
            // Released only after every post is queued, so once the semaphore is acquired nothing
            // more arrives; the 10-second limit ends the test if the worker never gets there.
            done.release();
        });
        QVERIFY(done.tryAcquire(1, 10000));
        QTRY_COMPARE(order.size(), 101);
        QCOMPARE(order.last(), -1);
        order.removeLast();
        QVERIFY(std::is_sorted(order.begin(), order.end()));
    }

    void delayedWorkWaitsItsTime()
    {
        QElapsedTimer clock;
        clock.start();
        qint64 ranAfter = -1;
        bool immediate = false;
        // The bound checked below is 140, ten under the requested 150, so a timer that fires a
        // little early still passes.
        Dispatch::mainAfter(150, [&] { ranAfter = clock.elapsed(); });
        // Posted after the delayed work yet expected to run first: immediate records whether the
        // delayed closure had not yet run.
        Dispatch::mainAsync([&] { immediate = ranAfter < 0; });
        QTRY_VERIFY(ranAfter >= 0);
        QVERIFY(immediate);
        QVERIFY(ranAfter >= 140);
    }

    void workForADestroyedContextIsDropped()
    {
        int runs = 0;
        auto *context = new QObject;
        // Both closures are tied to context, so deleting it before the event loop runs must drop
        // them both and leave runs at 0.
        Dispatch::mainAsync(context, [&] { ++runs; });
        Dispatch::mainAfter(10, context, [&] { ++runs; });
        delete context;
        QObject alive;
        bool aliveRan = false;
        // The 20 ms timer outlasts the 10 ms one, so when aliveRan turns true the dropped closure
        // has already had its chance.
        Dispatch::mainAfter(20, &alive, [&] { aliveRan = true; });
        QTRY_VERIFY(aliveRan);
        QCOMPARE(runs, 0);
    }

    // A flood from another thread reaches the main thread as a few calls, ending on the last value.
    void aFloodOfReportsIsCoalesced()
    {
        QList<double> delivered;
        // The callback receives the figures on the main thread, and reporter() returns a callable
        // that the worker captures by copy.
        CoalescedValue value([&](double figure) { delivered.append(figure); });
        const auto report = value.reporter();
        std::unique_ptr<QThread> reporter(QThread::create([report] {
            for (int i = 1; i <= 100000; ++i)
                report(i);
        }));
        reporter->start();
        // The wait ends only when the thread has finished and the last figure delivered is 100000,
        // so coalescing never loses the final report.
        QTRY_VERIFY(reporter->isFinished() && !delivered.isEmpty() && delivered.last() == 100000);
        // Fewer than 1000 deliveries for 100000 reports shows the reports were merged; on failure
        // the message gives the actual count.
        QVERIFY2(delivered.size() < 1000, qPrintable(QString::number(delivered.size())));
        // Sorted order shows that a delivery never goes back to an older figure.
        QVERIFY(std::is_sorted(delivered.begin(), delivered.end()));
    }

    // The owner goes while a thread still reports: nothing is delivered to it, nothing breaks.
    void reportsAfterTheOwnerAreDropped()
    {
        int delivered = 0;
        std::atomic<bool> stop {false};
        // It is held by unique_ptr so that reset() can destroy the owner while the thread still
        // runs its own copy of the reporter.
        auto value = std::make_unique<CoalescedValue>([&](double) { ++delivered; });
        std::unique_ptr<QThread> reporter(QThread::create([report = value->reporter(), &stop] {
            while (!stop.load())
                report(1);
        }));
        reporter->start();
        // At least one delivery has to arrive first, showing that the path works before the owner
        // goes.
        QTRY_VERIFY(delivered > 0);
        value.reset();
        const int before = delivered;
        // Anything queued for the destroyed owner would be delivered here, so the count must stay
        // unchanged.
        QCoreApplication::processEvents();
        QCOMPARE(delivered, before);
        stop.store(true);
        // The thread reports until it is told to stop; wait returns false if it has not finished
        // within five seconds.
        QVERIFY(reporter->wait(5000));
        // A second pass after the thread has stopped catches reports it queued just before it
        // ended.
        QCoreApplication::processEvents();
        QCOMPARE(delivered, before);
    }
};

QTEST_GUILESS_MAIN(tst_Dispatch)
#include "tst_Dispatch.moc"
