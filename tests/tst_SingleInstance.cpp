// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/SingleInstance.h"
#include "PrivateBus.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace Linkpace;

class tst_SingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSecondStartReopensTheFirst()
    {
        PrivateBus bus;
        QVERIFY2(bus.isRunning(), "dbus-daemon did not start");
        SingleInstance first(bus.connect("first"));
        QVERIFY(first.claim());
        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);

        // The second start blocks on its call, so it runs where the first can answer.
        bool secondRuns = true;
        QScopedPointer<QThread> second(QThread::create([&] {
            SingleInstance instance(bus.connect("second"));
            secondRuns = instance.claim();
        }));
        second->start();
        QTRY_VERIFY(second->isFinished());
        QVERIFY(!secondRuns);
        QCOMPARE(reopened.size(), 1);
    }

    void withoutABusItRuns()
    {
        SingleInstance instance(
            QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none"));
        QVERIFY(instance.claim());
    }
};

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
