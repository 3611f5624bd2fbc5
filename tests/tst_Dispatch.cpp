#include "Platform/Dispatch.h"

#include <QMutex>
#include <QSemaphore>
#include <QTest>
#include <QThread>

using namespace Linkpace;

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
        QVERIFY(!onMain.contains(false));
    }

    void workFromAnotherThreadComesBackInOrder()
    {
        QList<int> order;
        QSemaphore done;
        Dispatch::globalAsync(Dispatch::Priority::Default, [&] {
            QVERIFY(QThread::currentThread() != QCoreApplication::instance()->thread());
            for (int i = 0; i < 100; ++i)
                Dispatch::mainAsync([&order, i] { order.append(i); });
            Dispatch::mainAfter(0, [&order] { order.append(-1); });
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
        Dispatch::mainAfter(150, [&] { ranAfter = clock.elapsed(); });
        Dispatch::mainAsync([&] { immediate = ranAfter < 0; });
        QTRY_VERIFY(ranAfter >= 0);
        QVERIFY(immediate);
        QVERIFY(ranAfter >= 140);
    }

    void workForADestroyedContextIsDropped()
    {
        int runs = 0;
        auto *context = new QObject;
        Dispatch::mainAsync(context, [&] { ++runs; });
        Dispatch::mainAfter(10, context, [&] { ++runs; });
        delete context;
        QObject alive;
        bool aliveRan = false;
        Dispatch::mainAfter(20, &alive, [&] { aliveRan = true; });
        QTRY_VERIFY(aliveRan);
        QCOMPARE(runs, 0);
    }
};

QTEST_GUILESS_MAIN(tst_Dispatch)
#include "tst_Dispatch.moc"
