// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/SingleInstance.h"
#include "PrivateBus.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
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
        QCOMPARE(first.claim(), SingleInstance::Claim::Holds);
        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);

        // The second start blocks on its call, so it runs where the first can answer.
        auto claimed = SingleInstance::Claim::Holds;
        QScopedPointer<QThread> second(QThread::create([&] {
            SingleInstance instance(bus.connect("second"));
            claimed = instance.claim();
        }));
        second->start();
        QTRY_VERIFY(second->isFinished());
        QCOMPARE(claimed, SingleInstance::Claim::Reopened);
        QCOMPARE(reopened.size(), 1);
    }

    // The name held by a first instance that is hung (its thread is the one blocked here), or by
    // a client that is no instance: the second start says it was not answered.
    void aHolderThatDoesNotAnswer_data()
    {
        QTest::addColumn<bool>("instance");
        QTest::newRow("a hung instance") << true;
        QTest::newRow("a client without the object") << false;
    }

    void aHolderThatDoesNotAnswer()
    {
        QFETCH(bool, instance);
        PrivateBus bus;
        QVERIFY2(bus.isRunning(), "dbus-daemon did not start");
        QDBusConnection holder = bus.connect("holder");
        SingleInstance first(holder);
        if (instance)
            QCOMPARE(first.claim(), SingleInstance::Claim::Holds);
        else
            QVERIFY(holder.registerService("org.linkpace.Linkpace"));
        QSignalSpy reopened(&first, &SingleInstance::reopenRequested);
        SingleInstance second(bus.connect("second"));
        QCOMPARE(second.claim(), SingleInstance::Claim::NotAnswered);
        QCOMPARE(reopened.size(), 0);
    }

    // The program started while a hung instance holds the name (this thread waits for it, so
    // the first instance cannot answer): it says so and ends with a status of its own.
    void theProgramSaysThatTheRunningOneDidNotAnswer()
    {
        PrivateBus bus;
        QVERIFY2(bus.isRunning(), "dbus-daemon did not start");
        SingleInstance first(bus.connect("first"));
        QCOMPARE(first.claim(), SingleInstance::Claim::Holds);
        QTemporaryDir home;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        for (const char *folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            environment.insert(folder, home.filePath(folder));
        environment.insert("XDG_RUNTIME_DIR", home.path());
        QProcess linkpace;
        linkpace.setProcessEnvironment(environment);
        linkpace.start(LINKPACE_EXECUTABLE);
        QVERIFY(linkpace.waitForFinished(30000));
        QCOMPARE(linkpace.exitStatus(), QProcess::NormalExit);
        const QString error = QString::fromLocal8Bit(linkpace.readAllStandardError());
        QVERIFY2(linkpace.exitCode() == 4, qPrintable(error));
        QVERIFY2(error.startsWith("Another instance of Linkpace is running but did not answer"),
                 qPrintable(error));
    }

    void withoutABusItRuns()
    {
        SingleInstance instance(
            QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "none"));
        QCOMPARE(instance.claim(), SingleInstance::Claim::Holds);
    }
};

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
