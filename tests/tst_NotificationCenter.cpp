// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/NotificationCenter.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

using namespace Linkpace;

class tst_NotificationCenter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Two names are registered on one observer; the checks below expect a post to reach only the
    // callback for its exact name, and that callback receives the posting object.
    void observersHearOnlyTheirName()
    {
        NotificationCenter center;
        QObject observer;
        QList<QObject *> closed;
        int columnsChanged = 0;
        center.addObserver(&observer, "WifiInspectorClosed", [&](QObject *o) { closed.append(o); });
        center.addObserver(&observer, "WifiColumnsChanged", [&](QObject *) { ++columnsChanged; });

        QObject sender;
        center.post("WifiInspectorClosed", &sender);
        // A post with no sender and a name nobody registered is expected to reach neither
        // callback.
        center.post("AdBannerDidClose");
        QCOMPARE(closed, QList<QObject *> {&sender}); // delivered at once on the same thread
        QCOMPARE(columnsChanged, 0);

        // removeObserver drops every name this observer registered, so the later post leaves
        // closed at one entry.
        center.removeObserver(&observer);
        center.post("WifiInspectorClosed");
        QCOMPARE(closed.size(), 1);
    }

    void destroyedObserversAreRemoved()
    {
        NotificationCenter center;
        int calls = 0;
        {
            // The observer is destroyed when this block ends; the second post must not run its
            // lambda, or calls would read 2.
            QObject observer;
            center.addObserver(&observer, "WifiColumnsChanged", [&](QObject *) { ++calls; });
            center.post("WifiColumnsChanged");
        }
        center.post("WifiColumnsChanged");
        QCOMPARE(calls, 1);
    }

    void postsFromAnotherThreadArriveOnTheObserversThread()
    {
        NotificationCenter center;
        QObject observer;
        QThread *ranOn = nullptr;
        center.addObserver(&observer, "KillLauncher",
                           [&](QObject *) { ranOn = QThread::currentThread(); });
        // The post comes from another thread, so the callback is expected to run later on the
        // observer's main thread; QTRY_COMPARE spins the event loop until ranOn is set or it times
        // out.
        QScopedPointer<QThread> poster(QThread::create([&] { center.post("KillLauncher"); }));
        poster->start();
        QVERIFY(poster->wait(10000));
        QTRY_COMPARE(ranOn, QCoreApplication::instance()->thread());
    }
};

QTEST_GUILESS_MAIN(tst_NotificationCenter)
#include "tst_NotificationCenter.moc"
