// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleCapture.h"
#include "IcmpClients.h"
#include "IcmpSockets.h"
#include "LocalHttpServer.h"
#include "SceneClient.h"
#include "ScriptedCounters.h"
#include "ScriptedMonitor.h"
#include "SpeedTestServers.h"

#include "Basics/LocalizedText.h"
#include "Basics/OutsideText.h"
#include "Basics/SpeedText.h"
#include "History/HistoryStore.h"
#include "Link/LinkSampler.h"
#include "Link/NetworkInfo.h"
#include "Link/NetworkInfoDetector.h"
#include "MainWindow/LinkpaceViewController.h"
#include "MainWindow/SpeedTestChart.h"
#include "MainWindow/SpeedTestPanel.h"
#include "Platform/AppIdentity.h"
#include "Platform/UserDefaults.h"
#include "Resources/Resources.h"
#include "SpeedTest/SpeedTestByOokla.h"
#include "Widgets/SpinningProgressIndicator.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>

using namespace Linkpace;

namespace {

enum class Echo { Sockets, Refused, Unanswered };

// The phases of the tests here: short, so that a whole test takes a few seconds. The echoes'
// first round trip comes half a second into the ping phase; without them the HTTP latency is
// timed at once.
constexpr int kPingPhaseMs = 600;
constexpr int kPingPhaseWithoutEchoesMs = 300;
constexpr int kTransferPhaseMs = 600;
// Where the charts are counted: ten ticks of 0.1 s.
constexpr int kChartedPhaseMs = 1000;
// What opening the window waits for: the servers ready, the two replies in, or nothing.
enum class Await { Ready, Replies, Nothing };

// Interface counters that count `step` more bytes at every reading: with a step, a link whose
// received rate never falls; without, a quiet one.
class SteppingCounters final : public InterfaceCounters
{
public:
    SteppingCounters(quint64 step, int &reads) : m_step(step), m_reads(reads) { }
    std::optional<InterfaceTraffic> traffic(QString *) override
    {
        ++m_reads;
        m_total += m_step;
        return uplink(m_total, 0);
    }

private:
    const quint64 m_step;
    int &m_reads;
    quint64 m_total = 1'000'000;
};

QString text(const char *key)
{
    return Localizable::text(QString::fromLatin1(key));
}

// One main window over the demo scene and an engine whose servers are local: the lists and the
// configuration on 127.0.0.1, the chosen server (pings, images, uploads) on port 80 of a
// 127.x.y.z address. The settings and the history are temporary, or the standard files of the
// test's home.
struct World
{
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<HistoryStore> history;
    std::unique_ptr<WifiClient> wifi = sceneClient(LINKPACE_SOURCE_DIR "/scenes/demo-home.json");
    ScriptedCounters *counters = new ScriptedCounters;
    NetworkInfo networkInfo {std::unique_ptr<InterfaceCounters>(counters), std::nullopt,
                             wifi.get()};
    LinkSampler sampler {networkInfo, wifi.get()};
    LocalHttpServer lists;
    std::unique_ptr<LocalHttpServer> images = imageServer();
    qint64 served = 0;
    std::unique_ptr<SpeedTestByOokla> engine;
    std::atomic<int> repliesHandled = 0;
    int transferPhaseMs = kTransferPhaseMs;
    quint64 drainStep = 0; // bytes the link receives per reading while the upload waits
    int drainReads = 0;
    std::unique_ptr<QMainWindow> window;
    LinkpaceViewController *controller = nullptr;

    explicit World(bool standardFiles = false)
    {
        const QString settingsPath = standardFiles
            ? applicationConfigFolder() + u'/' + kApplicationName + QStringLiteral(".ini")
            : dir.filePath("config/Linkpace.ini");
        const QString historyPath =
            standardFiles ? HistoryStore::defaultPath() : dir.filePath("data/linkpace.sqlite");
        QFile::remove(settingsPath);
        QFile::remove(historyPath);
        defaults = std::make_unique<UserDefaults>(settingsPath);
        history = std::make_unique<HistoryStore>(historyPath);
        counters->answers = {uplink(1000, 500)};
        QVERIFY(lists.listen(QHostAddress::LocalHost));
        if (images)
            serveImages(*images, served);
    }

    ~World()
    {
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
    }

    QString host() const { return hostOf(*images); }

    // Lists one server at the image server's address, uploads to `uploadUrl` (there when
    // empty); without `withServer` the lists hold none. The reply to `held` waits for
    // lists.releaseHeld().
    void serveLists(bool withServer = true, QString uploadUrl = {}, const QByteArray &held = {})
    {
        if (uploadUrl.isEmpty())
            uploadUrl = "http://" + host() + "/upload";
        const QByteArray list = withServer
            ? serverList({serverElement("1", k10km, host(), uploadUrl)})
            : QByteArray("<settings><servers/></settings>");
        lists.setHandler([list, held](const LocalHttpServer::Request &request) {
            LocalHttpServer::Response response = LocalHttpServer::answer("", 404);
            if (request.target == "/speedtest-config.php")
                response = LocalHttpServer::answer(configAt(0));
            if (request.target == "/speedtest-servers.php")
                response = LocalHttpServer::answer(list);
            if (request.target == "/upload")
                response = LocalHttpServer::answer("");
            if (request.target == held)
                response.kind = LocalHttpServer::Response::Kind::Held;
            return response;
        });
        const QString base = lists.baseUrl();
        defaults->set("Endpoints/speedtestConfigUrl", base + "/speedtest-config.php");
        defaults->set("Endpoints/speedtestServersUrl", base + "/speedtest-servers.php");
        defaults->set("Endpoints/speedtestServersStaticUrl", "");
        defaults->set("Endpoints/publicAddressUrl", "");
        defaults->set("Endpoints/downloadUrl", "http://" + host() + "/big");
        defaults->set("Endpoints/pingUrl", "http://" + host() + "/");
        defaults->set("Endpoints/pingSites", QStringList {});
    }

    // The engine, and the window shown with its first link sample in.
    void open(Echo echo = Echo::Sockets, Await await = Await::Ready)
    {
        SpeedTestByOokla::Environment environment;
        environment.home = QDir(dir.path());
        environment.settings = defaults.get();
        environment.pingPhaseMs = echo == Echo::Refused ? kPingPhaseWithoutEchoesMs : kPingPhaseMs;
        environment.transferPhaseMs = transferPhaseMs;
        switch (echo) {
        case Echo::Sockets:
            environment.makeIcmpClient = SimplePinger::socketClients();
            break;
        case Echo::Refused:
            environment.makeIcmpClient = [](const QString &host) {
                return std::make_unique<RefusedIcmpClient>(host);
            };
            break;
        case Echo::Unanswered:
            environment.makeIcmpClient = [](const QString &host) {
                return std::make_unique<UnansweredIcmpClient>(host);
            };
            break;
        }
        engine = std::make_unique<SpeedTestByOokla>(environment);
        // Told on the engine's list thread as the replies are handled.
        QObject::connect(engine.get(), &SpeedTestByOokla::speedTestDidLoadServerList,
                         [this] { ++repliesHandled; });
        QObject::connect(engine.get(), &SpeedTestByOokla::speedTestDidReceiveClientInfo,
                         [this] { ++repliesHandled; });

        window = std::make_unique<QMainWindow>();
        LinkpaceViewController::Services services {
            {wifi.get(), &networkInfo, &sampler, defaults.get(),
             LoginItem("/opt/Linkpace/linkpace", dir.filePath("config/autostart")), nullptr,
             engine.get()},
            nullptr,
            {},
            [] { return true; },
            {},
            history.get(),
            [this] { return std::make_unique<SteppingCounters>(drainStep, drainReads); },
        };
        controller = LinkpaceViewController::fromStoryboard(services, window.get());
        window->setCentralWidget(controller);
        defaults->set("appStartCounter", 1); // no launch-at-login sheet
        sampler.start();
        QSignalSpy sampled(&sampler, &LinkSampler::sampled);
        QVERIFY(sampled.wait());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        if (await == Await::Ready)
            QTRY_COMPARE(status(), text("PrepareSuccess"));
        // Configuration and list: both handled, so a Start may ask again.
        if (await == Await::Replies)
            QTRY_COMPARE(repliesHandled.load(), 2);
    }

    QString label(const char *outlet) const
    {
        return controller->findChild<QLabel *>(QLatin1String(outlet))->text();
    }
    QString status() const { return label("serverStatusLabel"); }
    QAbstractButton *startButton() const
    {
        return controller->findChild<QAbstractButton *>("startButton");
    }
    SpinningProgressIndicator *spinner() const
    {
        return controller->findChild<SpinningProgressIndicator *>("serverUpdatingProgress");
    }
    SpeedTestChart *chart(const char *outlet) const
    {
        return controller->findChild<SpeedTestChart *>(QLatin1String(outlet));
    }
    QList<ChartEntry> points(const char *outlet) const { return chart(outlet)->line()->entries(); }
    QList<History> records() const { return history->fetchAll().value_or(QList<History>()); }
    qint64 testCounter() const { return defaults->integerForKey("testSpeedCounter"); }

    void saveShot(const QString &name) const
    {
        const QString path = QCoreApplication::applicationDirPath() + u'/' + name;
        QVERIFY(window->grab().save(path));
    }
};

// The chosen server's answers: the latency file as usual, every transfer as `transfer` says.
void serveTransfers(
    LocalHttpServer &images,
    std::function<LocalHttpServer::Response(const LocalHttpServer::Request &)> transfer)
{
    images.setHandler([transfer](const LocalHttpServer::Request &request) {
        if (request.target == "/speedtest/latency.txt")
            return LocalHttpServer::answer("test=test");
        return transfer(request);
    });
}

// Every transfer trickles a byte a millisecond. The body is short enough to be read as it comes
// (a longer one is read in batches of a quarter megabyte).
LocalHttpServer::Response trickle(const LocalHttpServer::Request &)
{
    LocalHttpServer::Response response;
    response.kind = LocalHttpServer::Response::Kind::Trickle;
    response.trickleIntervalMs = 1;
    response.body = QByteArray(200 * 1024, 'b');
    return response;
}

// A chart's points: one a tick of 0.1 s over the phase (a busy machine may delay some), x = 0, 1,
// 2, … with no gap, each speed at least 0.
void verifyChart(const QList<ChartEntry> &points)
{
    constexpr int ticks = kChartedPhaseMs / 100;
    QVERIFY2(points.size() >= ticks / 2 && points.size() <= ticks + 1,
             qPrintable(QString::number(points.size())));
    for (qsizetype i = 0; i < points.size(); ++i) {
        QCOMPARE(points[i].x, double(i));
        QVERIFY(points[i].y >= 0);
    }
}

} // namespace

class tst_SpeedTestPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(enterOwnNetworkNamespace());
        Resources::installTranslations(*qApp);
    }

    // A whole test from the button: the latency, both speeds live in their charts and labels,
    // one record with the joined network's name and the counter raised. Left in the test's home
    // with a picture of the window.
    void aFinishedTest()
    {
        if (!icmpSocketsAllowed())
            QSKIP("no ICMP socket may be opened here (needs CAP_NET_RAW or ping_group_range)");
        World world(true);
        if (!world.images)
            QSKIP("no local address with port 80 free (needs root)");
        world.transferPhaseMs = kChartedPhaseMs;
        world.serveLists();
        world.open();
        SpeedTestPanel *panel = world.controller->speedTestPanel();
        SpeedTestByOokla *engine = world.engine.get();
        QCOMPARE(panel->pingResult(), 1001);
        QVERIFY(world.spinner()->isHidden());

        // A speed from before the test: each phase starts its chart from 0, not from it.
        Q_EMIT engine->speedTestDidUpdateDownload(1'000'000);
        Q_EMIT engine->speedTestDidUpdateUpload(1'000'000);
        QTRY_COMPARE(panel->downloadResult(), 8.0);
        QTRY_COMPARE(panel->uploadResult(), 8.0);
        QList<double> atPhaseStart;
        connect(engine, &SpeedTestByOokla::speedTestDidStartDownload, this,
                [&] { atPhaseStart << panel->downloadResult(); });
        connect(engine, &SpeedTestByOokla::speedTestDidStartUpload, this,
                [&] { atPhaseStart << panel->uploadResult(); });
        QSignalSpy pinged(engine, &SpeedTestByOokla::speedTestDidFinishPing);
        QSignalSpy downloaded(engine, &SpeedTestByOokla::speedTestDidFinishDownload);
        QSignalSpy uploaded(engine, &SpeedTestByOokla::speedTestDidFinishUpload);

        world.startButton()->click();
        QVERIFY(!world.startButton()->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(uploaded.count(), 1, 30000);
        QCOMPARE(atPhaseStart, (QList<double> {0, 0}));

        const int latencyMs = pinged.first().first().toInt();
        QCOMPARE(panel->pingResult(), latencyMs);
        QCOMPARE(world.label("pingResultLable"), QString::number(latencyMs));
        const double download = downloaded.first().first().toDouble();
        const double upload = uploaded.first().first().toDouble();
        QVERIFY(download > 0 && upload > 0);
        QCOMPARE(world.label("downloadResultLable"), mbpsText(download));
        QCOMPARE(world.label("uploadResultLable"), mbpsText(upload));
        verifyChart(world.points("downloadChart"));
        verifyChart(world.points("uploadChart"));

        const QList<History> records = world.records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].ssid, std::optional<QString>("Lindgren-Home"));
        QCOMPARE(records[0].ping, latencyMs);
        QCOMPARE(records[0].download, mbpsValue(download));
        QCOMPARE(records[0].upload, mbpsValue(upload));
        QCOMPARE(world.testCounter(), 1);
        QVERIFY(world.startButton()->isEnabled());
        QCOMPARE(world.status(), text("PrepareSuccess"));
        world.saveShot("speedpanel-finished.png");
    }

    void aFailedTest_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("statusKey");
        QTest::addColumn<QStringList>("labels"); // ping, download, upload: "" a measured figure
        QTest::newRow("no server") << "no server"
                                   << "PrepareNoServer" << QStringList {"–", "–", "–"};
        QTest::newRow("downloads reset at once")
            << "downloads reset"
            << "SpeedTestFailed" << QStringList {"", "0.00", "–"};
        QTest::newRow("uploads reset at once") << "uploads reset"
                                               << "SpeedTestFailed" << QStringList {"", "", "0.00"};
    }

    // A test that cannot end: the status says why, the button is back, the labels tell what was
    // measured, and nothing is stored or counted.
    void aFailedTest()
    {
        QFETCH(QString, failure);
        QFETCH(QString, statusKey);
        QFETCH(QStringList, labels);
        World world;
        if (!world.images)
            QSKIP("no local address with port 80 free (needs root)");
        // Uploads refused at once: a port nobody listens on. A reset after the request would
        // come too late, the kernel has taken some of the body by then.
        LocalHttpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost));
        const QString refused = gone.baseUrl() + "/upload";
        gone.close();
        world.serveLists(failure != "no server", failure == "uploads reset" ? refused : QString());
        if (failure == "downloads reset") {
            serveTransfers(*world.images, [](const LocalHttpServer::Request &) {
                LocalHttpServer::Response response;
                response.kind = LocalHttpServer::Response::Kind::Reset;
                return response;
            });
        }
        // The pinger's echoes are not what fails here (where ICMP is barred, the HTTP latency
        // stands in).
        world.open(Echo::Refused, failure == "no server" ? Await::Replies : Await::Ready);
        QSignalSpy started(world.engine.get(), &SpeedTestByOokla::speedTestDidStartPing);

        world.startButton()->click();
        if (failure == "no server")
            QVERIFY(world.spinner()->isVisible() && world.spinner()->isRunning());
        QTRY_COMPARE_WITH_TIMEOUT(world.status(), text(statusKey.toLatin1()), 30000);
        QTRY_VERIFY(world.startButton()->isEnabled());
        for (int i = 0; i < 3; ++i) {
            const char *outlet =
                std::array {"pingResultLable", "downloadResultLable", "uploadResultLable"}[i];
            bool measured = false;
            world.label(outlet).toDouble(&measured);
            if (labels[i].isEmpty())
                QVERIFY2(measured, outlet);
            else
                QCOMPARE(world.label(outlet), labels[i]);
        }
        QCOMPARE(world.records().size(), 0);
        QCOMPARE(world.testCounter(), 0);
        if (failure == "no server") {
            // Start asked for the lists again and started nothing; that look found none either.
            QCOMPARE(started.count(), 0);
            QTRY_COMPARE(world.lists.requests().size(), 4);
            QTRY_COMPARE(world.status(), text("PrepareUnreachable"));
            QVERIFY(!world.spinner()->isRunning());
        }
        if (failure == "uploads reset")
            world.saveShot("speedpanel-failed.png");
    }

    void echoesGetNoReply_data()
    {
        QTest::addColumn<bool>("droppedByTheKernel"); // or by a firewall the pinger cannot see
        QTest::newRow("no echo reply") << false;
        QTest::newRow("echo requests ignored by the server's kernel") << true;
    }

    // Not a single echo comes back: the chosen server's latency page timed over HTTP stands in,
    // and the test goes on to its end and is stored.
    void echoesGetNoReply()
    {
        QFETCH(bool, droppedByTheKernel);
        World world;
        if (!world.images)
            QSKIP("no local address with port 80 free (needs root)");
        const QString ignoreEchoes = QStringLiteral("/proc/sys/net/ipv4/icmp_echo_ignore_all");
        QByteArray ignoredBefore;
        const auto restore = qScopeGuard([&] {
            QFile file(ignoreEchoes);
            if (!ignoredBefore.isEmpty() && file.open(QIODevice::WriteOnly))
                file.write(ignoredBefore);
        });
        if (droppedByTheKernel) {
            if (!icmpSocketsAllowed())
                QSKIP("no ICMP socket may be opened here (needs CAP_NET_RAW or ping_group_range)");
            // The setting belongs to the network namespace: only the test's own is changed.
            if (QFile::symLinkTarget("/proc/self/ns/net") == QFile::symLinkTarget("/proc/1/ns/net"))
                QSKIP("not in a network namespace of the test's own");
            // Written from its start: the kernel takes no number written further on.
            QFile before(ignoreEchoes);
            QFile file(ignoreEchoes);
            if (!before.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly))
                QSKIP("the echo setting of the test's network namespace cannot be changed");
            ignoredBefore = before.readAll();
            QVERIFY(file.write("1\n") == 2);
        }
        world.serveLists();
        world.open(droppedByTheKernel ? Echo::Sockets : Echo::Unanswered);
        SpeedTestPanel *panel = world.controller->speedTestPanel();
        QSignalSpy uploaded(world.engine.get(), &SpeedTestByOokla::speedTestDidFinishUpload);

        QStringList lines;
        {
            // Out before anything is checked: the test's own report goes there too.
            ConsoleCapture console;
            world.startButton()->click();
            const bool ended = QTest::qWaitFor([&] { return uploaded.count() == 1; }, 15000);
            lines = console.lines();
            if (!ended)
                lines.append(QStringLiteral("(the test did not end)"));
        }
        QVERIFY2(uploaded.count() == 1, qPrintable(lines.join(u'\n')));
        const auto starting = [&lines](const char *start) {
            return lines.filter(QRegularExpression(u'^' + QRegularExpression::escape(start)));
        };
        QCOMPARE(starting("No echo reply: timing HTTP requests to ").size(), 1);
        QCOMPARE(starting("SimplePingerDelegate didReportLatency").size(), 0);
        QCOMPARE(starting("HTTP latency: ").size(), 3);
        const QList<History> records = world.records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].ping, panel->pingResult());
        QVERIFY(records[0].ping >= 0 && records[0].ping < 1001);
        QCOMPARE(world.label("pingResultLable"), QString::number(records[0].ping));
        QVERIFY(records[0].download > 0 && records[0].upload > 0);
        QCOMPARE(world.testCounter(), 1);
        QVERIFY(world.startButton()->isEnabled());
    }

    void readyWhicheverReplyComesFirst_data()
    {
        QTest::addColumn<QByteArray>("second"); // the reply held back until the other is in
        QTest::newRow("list first") << QByteArray("/speedtest-config.php");
        QTest::newRow("configuration first") << QByteArray("/speedtest-servers.php");
    }

    // The status line says ready once the servers are chosen, whichever reply chose them.
    void readyWhicheverReplyComesFirst()
    {
        QFETCH(QByteArray, second);
        World world;
        if (!world.images)
            QSKIP("no local address with port 80 free (needs root)");
        world.serveLists(true, {}, second);
        world.open(Echo::Refused, Await::Nothing);
        QTRY_COMPARE(world.lists.heldCount(), 1);
        // The first reply read; its handler is done before the other's begins.
        SpeedTestByOokla *engine = world.engine.get();
        if (second == "/speedtest-config.php")
            QTRY_VERIFY(!engine->serverlist().isEmpty());
        else
            QTRY_VERIFY(engine->clientLocation().isKnown());
        QCOMPARE(world.status(), text("PrepareStart"));
        QVERIFY(world.spinner()->isRunning());
        world.saveShot("speedpanel-finding.png");

        world.lists.releaseHeld();
        QTRY_COMPARE(world.status(), text("PrepareSuccess"));
        QVERIFY(world.spinner()->isHidden() && !world.spinner()->isRunning());
        QVERIFY(world.startButton()->isEnabled());
    }

    // The lists failed at the start and the configuration answers slowly: Start asks for the
    // lists again at once, and the servers are ready as soon as the configuration brings the
    // position.
    void startWhileTheConfigurationIsSlow()
    {
        World world;
        if (!world.images)
            QSKIP("no local address with port 80 free (needs root)");
        world.serveLists(false, {}, "/speedtest-config.php");
        world.open(Echo::Refused, Await::Nothing);
        QTRY_COMPARE(world.repliesHandled.load(), 1); // the list, without a server
        QCOMPARE(world.lists.heldCount(), 1);

        world.serveLists(true, {}, "/speedtest-config.php");
        world.startButton()->click();
        QCOMPARE(world.status(), text("PrepareNoServer"));
        QTRY_COMPARE(world.repliesHandled.load(), 2); // the list again, with a server
        QCOMPARE(world.lists.heldCount(), 1);
        world.lists.releaseHeld();
        QTRY_COMPARE(world.status(), text("PrepareSuccess"));
        QVERIFY(world.spinner()->isHidden() && !world.spinner()->isRunning());
    }

    // A second test starts with no figure and no chart of the first one: the first one's upload
    // does not stand beside the new download.
    void aSecondTestStartsClean()
    {
        World world;
        if (!world.images)
            QSKIP("no local address with port 80 free (needs root)");
        world.serveLists();
        world.open(Echo::Refused);
        SpeedTestByOokla *engine = world.engine.get();
        QSignalSpy uploaded(engine, &SpeedTestByOokla::speedTestDidFinishUpload);
        world.startButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(uploaded.count(), 1, 30000);
        QVERIFY(!world.points("downloadChart").isEmpty() && !world.points("uploadChart").isEmpty());

        // Each phase's chart is checked as it starts: the other chart is empty then too.
        QList<qsizetype> pointsAtPhaseStart;
        QStringList labelsAtDownload;
        connect(engine, &SpeedTestByOokla::speedTestDidStartDownload, this, [&] {
            pointsAtPhaseStart << world.points("uploadChart").size();
            labelsAtDownload << world.label("downloadResultLable")
                             << world.label("uploadResultLable");
        });
        QSignalSpy downloadStarted(engine, &SpeedTestByOokla::speedTestDidStartDownload);
        world.startButton()->click();
        for (const char *outlet : {"pingResultLable", "downloadResultLable", "uploadResultLable"})
            QCOMPARE(world.label(outlet), QStringLiteral("–"));
        QVERIFY(world.points("downloadChart").isEmpty());
        QVERIFY(world.points("uploadChart").isEmpty());
        QCOMPARE(world.controller->speedTestPanel()->downloadResult(), 0.0);
        QCOMPARE(world.controller->speedTestPanel()->uploadResult(), 0.0);
        QVERIFY(downloadStarted.wait(10000));
        QTRY_VERIFY(world.controller->speedTestPanel()->downloadResult() > 0);
        QCOMPARE(pointsAtPhaseStart, QList<qsizetype> {0});
        QCOMPARE(labelsAtDownload, (QStringList {"–", "–"}));
        QVERIFY(world.label("pingResultLable") != QStringLiteral("–"));
        // The new download fills its chart while the upload's stays empty.
        QTRY_VERIFY(world.points("downloadChart").size() >= kTransferPhaseMs / 200);
        QCOMPARE(world.label("uploadResultLable"), QStringLiteral("–"));
        QVERIFY(world.points("uploadChart").isEmpty());
        world.saveShot("speedpanel-second-test.png");
    }

    // A history that cannot be opened, and a test that could not be stored in it, are said on
    // the status line under the servers' state, until a test is stored again.
    void historyFailuresAreSaid()
    {
        World world;
        if (!world.images)
            QSKIP("no local address with port 80 free (needs root)");
        // A file where the store's folder belongs: no store can be opened there.
        QFile blocker(world.dir.filePath("data"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        world.serveLists();
        world.open(Echo::Refused, Await::Nothing);
        const auto withNotice = [](const char *notice) {
            return text("PrepareSuccess") + u'\n' + text(notice);
        };
        QTRY_COMPARE(world.status(), withNotice("HistoryUnavailable"));
        world.saveShot("speedpanel-history-unavailable.png");

        SpeedTestByOokla *engine = world.engine.get();
        QSignalSpy uploaded(engine, &SpeedTestByOokla::speedTestDidFinishUpload);
        world.startButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(uploaded.count(), 1, 30000);
        QCOMPARE(world.status(), withNotice("HistorySaveFailed"));
        world.saveShot("speedpanel-history-save-failed.png");

        // The place can hold a store again: the next test is stored with the one kept pending.
        QVERIFY(blocker.remove());
        world.startButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(uploaded.count(), 2, 30000);
        QCOMPARE(world.status(), text("PrepareSuccess"));
        QCOMPARE(world.records().size(), 2);
    }

    void noServerCanBeReached_data()
    {
        QTest::addColumn<QString>("endpoints");
        QTest::newRow("refused") << "refused";
        QTest::newRow("blank") << "blank";
    }

    // A look that reaches no server ends the spinner's turning and the status line says so; when
    // the reachability watch sees the network come back, the next look finds the servers.
    void noServerCanBeReached()
    {
        QFETCH(QString, endpoints);
        World world;
        if (!world.images)
            QSKIP("no local address with port 80 free (needs root)");
        world.serveLists();
        const quint16 port = world.lists.port();
        world.lists.close();
        if (endpoints == "blank") {
            for (const char *key : {"speedtestConfigUrl", "speedtestServersUrl"})
                world.defaults->set(QStringLiteral("Endpoints/") + key, "");
        }
        world.open(Echo::Refused, Await::Nothing);
        QTRY_COMPARE(world.status(), text("PrepareUnreachable"));
        QVERIFY(!world.spinner()->isRunning());
        QVERIFY(world.spinner()->isHidden());
        QVERIFY(world.startButton()->isEnabled());
        world.saveShot("speedpanel-unreachable-" + endpoints + ".png");
        if (endpoints == "blank")
            return;

        QVERIFY(world.lists.listen(QHostAddress::LocalHost, port));
        auto monitor = std::make_unique<ScriptedMonitor>();
        ScriptedMonitor *reachability = monitor.get();
        NetworkInfoDetector watch(std::move(monitor), *world.engine);
        watch.startMonitoring();
        reachability->set(false);
        reachability->set(true);
        QTRY_COMPARE(world.status(), text("PrepareSuccess"));
        QVERIFY(world.spinner()->isHidden() && !world.spinner()->isRunning());
    }

    // The chosen server goes away halfway into the download: what arrived until then is the
    // download's speed, and the test ends and counts.
    void aServerDyingMidPhase()
    {
        World world;
        if (!world.images)
            QSKIP("no local address with port 80 free (needs root)");
        // Uploads go to another server that stays.
        world.serveLists(true, world.lists.baseUrl() + "/upload");
        serveTransfers(*world.images, trickle);
        world.open(Echo::Refused);
        connect(world.engine.get(), &SpeedTestByOokla::speedTestDidStartDownload, this, [&world] {
            QTimer::singleShot(kTransferPhaseMs / 2, world.images.get(), &LocalHttpServer::close);
        });
        QSignalSpy uploaded(world.engine.get(), &SpeedTestByOokla::speedTestDidFinishUpload);

        world.startButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(uploaded.count(), 1, 30000);
        const qint64 moved = world.engine->totalDownloadedData();
        QVERIFY(moved > 0 && moved < 20 * 200 * 1024);
        const QList<History> records = world.records();
        QCOMPARE(records.size(), 1);
        QVERIFY(records[0].download > 0);
        QCOMPARE(mbpsText(records[0].download * 1e6 / 8), world.label("downloadResultLable"));
        QCOMPARE(world.testCounter(), 1);
    }

    void theUploadWaitsForTheLink_data()
    {
        QTest::addColumn<quint64>("drainStep");
        QTest::newRow("quiet at once") << quint64(0);
        QTest::newRow("never quiet: 1.5 s at most") << quint64(1'000'000'000'000'000);
    }

    // Without ICMP the HTTP latency stands in, and the upload waits for the download's tail
    // to leave the link, the status line saying so: until the received rate falls below a tenth
    // of the download's speed, or 1.5 s at most.
    void theUploadWaitsForTheLink()
    {
        QFETCH(quint64, drainStep);
        World world;
        if (!world.images)
            QSKIP("no local address with port 80 free (needs root)");
        world.serveLists();
        world.drainStep = drainStep;
        world.open(Echo::Refused);
        SpeedTestByOokla *engine = world.engine.get();
        QElapsedTimer waited;
        QString statusWhileWaiting;
        int readsAtUpload = 0;
        connect(engine, &SpeedTestByOokla::speedTestDidFinishDownload, this, [&] {
            waited.start();
            statusWhileWaiting = world.status();
        });
        connect(engine, &SpeedTestByOokla::speedTestDidStartUpload, this, [&] {
            readsAtUpload = world.drainReads;
            QVERIFY(waited.isValid());
        });
        QSignalSpy pinged(engine, &SpeedTestByOokla::speedTestDidFinishPing);
        QSignalSpy uploaded(engine, &SpeedTestByOokla::speedTestDidFinishUpload);

        world.startButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(uploaded.count(), 1, 30000);
        QCOMPARE(pinged.count(), 1);
        QCOMPARE(world.label("pingResultLable"),
                 QString::number(world.controller->speedTestPanel()->pingResult()));
        QCOMPARE(statusWhileWaiting, text("SpeedTestDraining"));
        QCOMPARE(world.records().size(), 1);
        if (drainStep == 0) {
            QCOMPARE(readsAtUpload, 2); // the start, and one reading 100 ms later
        } else {
            QVERIFY(readsAtUpload > 2);
            QVERIFY(waited.elapsed() >= 1500);
        }
    }

    // The window goes while the download's updates come from the engine's thread: they are
    // dropped, and the engine runs on.
    void theWindowGoesMidPhase()
    {
        World world;
        if (!world.images)
            QSKIP("no local address with port 80 free (needs root)");
        world.serveLists();
        serveTransfers(*world.images, trickle);
        world.open(Echo::Refused);
        SpeedTestByOokla *engine = world.engine.get();
        QSignalSpy downloaded(engine, &SpeedTestByOokla::speedTestDidFinishDownload);
        QSignalSpy uploadStarted(engine, &SpeedTestByOokla::speedTestDidStartUpload);
        world.startButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(world.controller->speedTestPanel()->downloadResult() > 0, 10000);
        world.window.reset();
        QTRY_COMPARE_WITH_TIMEOUT(downloaded.count(), 1, 12000);
        QVERIFY(engine->totalDownloadedData() > 0);
        // Nobody is left to start the upload or store anything.
        QCoreApplication::processEvents();
        QCOMPARE(uploadStarted.count(), 0);
        QCOMPARE(world.records().size(), 0);
    }
};

QTEST_MAIN(tst_SpeedTestPanel)
#include "tst_SpeedTestPanel.moc"
