// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalHttpServer.h"
#include "ScriptedMonitor.h"

#include "Link/NetworkInfoDetector.h"
#include "Platform/UserDefaults.h"
#include "SpeedTest/SpeedTestByOokla.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Linkpace;

class tst_NetworkInfoDetector : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home; // one per test: the engine caches what it fetched
    std::unique_ptr<UserDefaults> m_settings;
    LocalHttpServer m_server;
    std::unique_ptr<SpeedTestByOokla> m_engine;
    ScriptedMonitor *m_monitor = nullptr;
    std::unique_ptr<NetworkInfoDetector> m_detector;

    int configRequests() const
    {
        const auto requests = m_server.requests();
        return int(std::count_if(requests.begin(), requests.end(), [](const auto &request) {
            return request.target == "/speedtest-config.php";
        }));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        // Every request fails unless a test serves something.
        m_server.setHandler(
            [](const LocalHttpServer::Request &) { return LocalHttpServer::answer("", 404); });
        m_home = std::make_unique<QTemporaryDir>();
        m_settings = std::make_unique<UserDefaults>(m_home->filePath("settings.ini"));
        m_settings->set("Endpoints/speedtestConfigUrl",
                        m_server.baseUrl() + "/speedtest-config.php");
        m_settings->set("Endpoints/speedtestServersUrl", m_server.baseUrl() + "/servers.php");
        m_settings->set("Endpoints/speedtestServersStaticUrl", "");
        SpeedTestByOokla::Environment environment;
        environment.home = QDir(m_home->path());
        environment.settings = m_settings.get();
        environment.makeIcmpClient = SimplePinger::socketClients();
        m_engine = std::make_unique<SpeedTestByOokla>(environment);
        auto monitor = std::make_unique<ScriptedMonitor>();
        m_monitor = monitor.get();
        m_detector = std::make_unique<NetworkInfoDetector>(std::move(monitor), *m_engine);
    }

    void cleanup()
    {
        m_detector.reset();
        m_engine.reset();
        m_server.close();
        m_settings.reset();
        m_home.reset();
    }

    void startsOnceAndRetriesAfterFailure()
    {
        m_monitor->startSucceeds = false;
        m_detector->startMonitoring();
        QVERIFY(!m_detector->notifierStarted());
        m_monitor->startSucceeds = true;
        m_detector->startMonitoring();
        QVERIFY(m_detector->notifierStarted());
        m_detector->startMonitoring();
        QCOMPARE(m_monitor->starts, 2);
        m_detector->stopMonitoring();
        QVERIFY(!m_monitor->running);
        QVERIFY(!m_detector->notifierStarted());
    }

    void preparesWhileNoServersAreChosen()
    {
        QSignalSpy lookEnded(m_engine.get(), &SpeedTestByOokla::speedTestDidFailToFindServers);
        m_detector->startMonitoring();
        m_monitor->set(true);
        QTRY_COMPARE(configRequests(), 1);
        // A request still under way is not asked for again: the next report waits for the look
        // to end, which a busy machine may take its time over.
        QTRY_VERIFY(!lookEnded.isEmpty());
        m_monitor->set(false);
        m_monitor->set(true);
        QTRY_COMPARE(configRequests(), 2);
    }

    void leavesChosenServersAlone()
    {
        m_server.setHandler([](const LocalHttpServer::Request &request) {
            if (request.target == "/servers.php")
                return LocalHttpServer::answer(
                    "<settings><servers><server url=\"http://h/up\" lat=\"1\" lon=\"1\" name=\"n\" "
                    "country=\"c\" cc=\"DE\" sponsor=\"s\" id=\"1\" host=\"h\"/></servers>"
                    "</settings>");
            return LocalHttpServer::answer("<settings><client ip=\"203.0.113.7\" lat=\"1\" "
                                           "lon=\"1\" isp=\"i\"/></settings>");
        });
        m_detector->startMonitoring();
        m_monitor->set(true);
        QTRY_VERIFY(!m_engine->bestSpeedTestServers().isEmpty());
        const int before = configRequests();
        m_monitor->set(false);
        m_monitor->set(true);
        // A refresh of the configuration is the next request the server sees.
        m_engine->fetchClientConfig();
        QTRY_COMPARE(configRequests(), before + 1);
        QCOMPARE(m_server.requests().size(), 3);
    }

    // A look that found no server (every reply a 404) is tried again after the interval,
    // never sooner, with no report of the network coming; a look that found servers is not.
    void aFailedLookIsTriedAgain()
    {
        const std::chrono::milliseconds interval(300);
        NetworkInfoDetector watch(std::make_unique<ScriptedMonitor>(), *m_engine, interval);
        QElapsedTimer clock;
        clock.start();
        QList<qint64> looks; // when each look asked for the configuration
        connect(&m_server, &LocalHttpServer::requestReceived, this, [&](const QByteArray &target) {
            if (target == "/speedtest-config.php")
                looks.append(clock.elapsed());
        });
        m_engine->prepare();
        QTRY_COMPARE_WITH_TIMEOUT(looks.size(), 3, 5000);
        // Qt lets a coarse timer end up to 5 % early.
        for (qsizetype i = 1; i < looks.size(); ++i)
            QVERIFY2(looks[i] - looks[i - 1] >= interval.count() * 95 / 100,
                     qPrintable(QString::number(looks[i] - looks[i - 1])));
    }
};

QTEST_GUILESS_MAIN(tst_NetworkInfoDetector)
#include "tst_NetworkInfoDetector.moc"
