// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleCapture.h"
#include "IcmpClients.h"
#include "IcmpSockets.h"
#include "LocalHttpServer.h"
#include "SpeedTestServers.h"
#include "TlsFixtures.h"

#include "Platform/UserDefaults.h"
#include "SpeedTest/SpeedTestByOokla.h"
#include "SpeedTest/SpeedTestXml.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaMethod>
#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Linkpace;

namespace {

// Records the engine's signals as they are emitted (connected directly), each with its
// arguments and the thread it came on: "main", or the name of the engine's thread. Locked, since
// several signals come on the engine's own threads (QSignalSpy is for those on the main thread).
class Recorder final : public QObject
{
public:
    explicit Recorder(SpeedTestByOokla &engine)
    {
        watch(engine, &SpeedTestByOokla::speedTestDidLoadServerList);
        watch(engine, &SpeedTestByOokla::speedTestDidReceiveClientInfo);
        watch(engine, &SpeedTestByOokla::speedTestDidLoadCachedClientInfo);
        watch(engine, &SpeedTestByOokla::speedTestDidChooseServers);
        watch(engine, &SpeedTestByOokla::speedTestDidFailToFindServers);
        watch(engine, &SpeedTestByOokla::speedTestDidStartPing);
        watch(engine, &SpeedTestByOokla::speedTestDidFinishPing);
        watch(engine, &SpeedTestByOokla::speedTestDidFailPing);
        watch(engine, &SpeedTestByOokla::speedTestDidStartDownload);
        watch(engine, &SpeedTestByOokla::speedTestDidUpdateDownload);
        watch(engine, &SpeedTestByOokla::speedTestDidFinishDownload);
        watch(engine, &SpeedTestByOokla::speedTestDidFailDownload);
        watch(engine, &SpeedTestByOokla::speedTestDidStartUpload);
        watch(engine, &SpeedTestByOokla::speedTestDidUpdateUpload);
        watch(engine, &SpeedTestByOokla::speedTestDidFinishUpload);
        watch(engine, &SpeedTestByOokla::speedTestDidFailUpload);
    }

    struct Event
    {
        QString name; // the signal's name after "speedTestDid"
        QVariantList arguments;
        QString thread;
    };

    QList<Event> events() const
    {
        QMutexLocker lock(&m_mutex);
        return m_events;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_events.clear();
    }
    std::optional<Event> last(const QString &name) const
    {
        const QList<Event> all = events();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (it->name == name)
                return *it;
        }
        return std::nullopt;
    }
    int count(const QString &name) const
    {
        const QList<Event> all = events();
        return int(std::count_if(all.begin(), all.end(),
                                 [&name](const Event &event) { return event.name == name; }));
    }
    // "name thread" of every event, a run of equal ones (the updates) told once.
    QStringList sequence() const
    {
        QStringList sequence;
        for (const Event &event : events()) {
            const QString entry = event.name + u' ' + event.thread;
            if (sequence.isEmpty() || sequence.last() != entry)
                sequence.append(entry);
        }
        return sequence;
    }

private:
    template<typename... Args>
    void watch(SpeedTestByOokla &engine, void (SpeedTestByOokla::*signal)(Args...))
    {
        const QString name = QString::fromLatin1(QMetaMethod::fromSignal(signal).name())
                                 .mid(qsizetype(strlen("speedTestDid")));
        connect(
            &engine, signal, this,
            [this, name](Args... arguments) {
                const QThread *thread = QThread::currentThread();
                QMutexLocker lock(&m_mutex);
                m_events.append({name,
                                 {QVariant::fromValue(std::decay_t<Args>(arguments))...},
                                 thread == QCoreApplication::instance()->thread()
                                     ? QStringLiteral("main")
                                     : thread->objectName()});
            },
            Qt::DirectConnection);
    }

    mutable QMutex m_mutex;
    QList<Event> m_events;
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray gzipped(const QByteArray &data)
{
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-c")});
    gzip.write(data);
    gzip.closeWriteChannel();
    gzip.waitForFinished();
    return gzip.readAllStandardOutput();
}

} // namespace

class tst_SpeedTestByOokla : public QObject
{
    Q_OBJECT

    // One world per test: a home, settings, a server, an engine and a recorder of its signals.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<UserDefaults> m_settings;
    std::unique_ptr<LocalHttpServer> m_server;
    std::unique_ptr<SpeedTestByOokla> m_engine;
    std::unique_ptr<Recorder> m_recorder;
    qint64 m_clockMs = 0; // the engine's steady clock
    int m_transferPhaseMs = SpeedTestByOokla::kTransferPhaseMs; // of the engines made next

    QString listPath(const QString &name) const { return m_home->filePath("serverList/" + name); }
    QString configPath() const { return m_home->filePath("serverConfig/speedtest-config.php"); }

    // Endpoints at the local server; the maker's list stays empty.
    void pointAtServer()
    {
        const QString base = m_server->baseUrl();
        m_settings->set("Endpoints/speedtestConfigUrl", base + "/speedtest-config.php");
        m_settings->set("Endpoints/speedtestServersUrl", base + "/speedtest-servers.php");
        m_settings->set("Endpoints/speedtestServersStaticUrl",
                        base + "/speedtest-servers-static.php");
    }

    void makeEngine(std::optional<QString> region = std::nullopt,
                    int requestDeadlineMs = SpeedTestByOokla::kRequestDeadlineMs)
    {
        SpeedTestByOokla::Environment environment;
        environment.requestDeadlineMs = requestDeadlineMs;
        environment.home = QDir(m_home->path());
        environment.region = region;
        environment.settings = m_settings.get();
        environment.makeIcmpClient = SimplePinger::socketClients();
        environment.clock = [this] { return m_clockMs; };
        environment.transferPhaseMs = m_transferPhaseMs;
        m_engine = std::make_unique<SpeedTestByOokla>(environment);
        m_recorder = std::make_unique<Recorder>(*m_engine);
    }

    // Serves the given bodies by path; everything else 404.
    void serve(const QMap<QByteArray, LocalHttpServer::Response> &responses)
    {
        m_server->setHandler([responses](const LocalHttpServer::Request &request) {
            const QByteArray path = request.target.split('?').first();
            return responses.value(path, LocalHttpServer::answer("", 404));
        });
    }

    QStringList bestIds() const
    {
        QStringList ids;
        for (const ServerInfo &server : m_engine->bestSpeedTestServers())
            ids.append(server.id);
        return ids;
    }

    // Chooses the local server at `host` through a fresh list reply and configuration, and
    // waits for every reply, so that the phases that follow have the signals to themselves.
    void chooseServerAt(const QString &host, const QString &uploadUrl)
    {
        serve(
            {{"/speedtest-config.php", LocalHttpServer::answer(configAt(0))},
             {"/speedtest-servers.php",
              LocalHttpServer::answer(serverList({serverElement("1", k10km, host, uploadUrl)}))}});
        pointAtServer();
        makeEngine();
        m_engine->prepare();
        QTRY_COMPARE(bestIds(), QStringList {"1"});
        QTRY_COMPARE(m_recorder->count("LoadServerList"), 2);
        QTRY_COMPARE(m_recorder->count("ReceiveClientInfo"), 1);
        m_recorder->clear();
    }

    // An image server on a local address's port 80 for the transfer phases, with the chosen
    // server there; null when no such address is free.
    std::unique_ptr<LocalHttpServer> chooseImageServer()
    {
        auto images = imageServer();
        if (!images)
            return nullptr;
        const QString host = hostOf(*images);
        m_settings->set("Endpoints/downloadUrl", "http://" + host + "/big");
        m_settings->set("Endpoints/pingUrl", "http://" + host + "/");
        m_settings->set("Endpoints/pingSites", QStringList {"http://127.0.0.1"});
        chooseServerAt(host, "http://" + host + "/upload");
        return images;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(enterOwnNetworkNamespace()); }

    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_settings = std::make_unique<UserDefaults>(m_home->filePath("settings.ini"));
        m_server = std::make_unique<LocalHttpServer>();
        QVERIFY(m_server->listen(QHostAddress::LocalHost));
    }

    void cleanup()
    {
        m_transferPhaseMs = SpeedTestByOokla::kTransferPhaseMs;
        m_engine.reset();
        m_recorder.reset();
        m_server.reset();
        m_settings.reset();
        m_home.reset();
    }

    void prepareChoosesNearestAndCaches()
    {
        QList<QByteArray> servers;
        for (int i = 5; i >= 1; --i) // 50 km down to 10 km
            servers.append(serverElement(QString::number(i * 10), i * k10km, "h.example",
                                         "http://h.example/upload.php"));
        const QByteArray list = serverList(servers);
        const QByteArray config = configAt(0);
        serve({{"/speedtest-config.php", LocalHttpServer::answer(config)},
               {"/speedtest-servers.php", LocalHttpServer::answer(list)}});
        pointAtServer();
        makeEngine();

        m_engine->prepare();
        QTRY_COMPARE(bestIds(), (QStringList {"10", "20"}));
        // One report per list reply: the static list's 404 is a reply too.
        QTRY_COMPARE(m_recorder->count("LoadServerList"), 2);
        // The servers kept, written out.
        QTRY_COMPARE(
            readFile(listPath("speedtest-servers.php")),
            SpeedTestXml::serverListDocument(SpeedTestXml::parseServerList(list, {}).servers));
        QTRY_COMPARE(readFile(configPath()), config);
        // The static list answered 404: nothing parsed, nothing cached.
        QVERIFY(!QFile::exists(listPath("speedtest-servers-static.php")));
        QCOMPARE(m_engine->serverlist().size(), 5);
        QCOMPARE(m_engine->clientLocation().client_ip, QStringLiteral("203.0.113.7"));

        const auto info = m_recorder->last("ReceiveClientInfo");
        QVERIFY(info);
        QCOMPARE(info->arguments, (QVariantList {"203.0.113.7", "Example ISP"}));
        QCOMPARE(info->thread, QStringLiteral("SpeedTestLists"));
        QCOMPARE(m_recorder->last("LoadServerList")->thread, QStringLiteral("SpeedTestLists"));
        QTRY_COMPARE(m_engine->speedTestPhase(), SpeedTestByOokla::Phase::Idle);

        // Only the fixed paths were asked for, without a query.
        for (const auto &request : m_server->requests())
            QVERIFY2(!request.target.contains('?'), request.target.constData());
    }

    void serversChosenWhicheverReplyComesFirst_data()
    {
        QTest::addColumn<QByteArray>("second"); // the reply held back until the other is in
        QTest::newRow("list first") << QByteArray("/speedtest-config.php");
        QTest::newRow("configuration first") << QByteArray("/speedtest-servers.php");
    }

    // The choice is told once, when it is made: with the list's reply, or with the
    // configuration's that brings the position the list waited for.
    void serversChosenWhicheverReplyComesFirst()
    {
        QFETCH(QByteArray, second);
        QMap<QByteArray, LocalHttpServer::Response> replies {
            {"/speedtest-config.php", LocalHttpServer::answer(configAt(0))},
            {"/speedtest-servers.php",
             LocalHttpServer::answer(
                 serverList({serverElement("1", k10km, "h.example", "http://h.example/up")}))}};
        replies[second].kind = LocalHttpServer::Response::Kind::Held;
        serve(replies);
        pointAtServer();
        m_settings->set("Endpoints/speedtestServersStaticUrl", "");
        makeEngine();
        m_engine->prepare();
        QTRY_COMPARE(m_server->heldCount(), 1);
        const bool listFirst = second == "/speedtest-config.php";
        QTRY_COMPARE(m_recorder->count(listFirst ? "LoadServerList" : "ReceiveClientInfo"), 1);
        QCOMPARE(m_recorder->count("ChooseServers"), 0);

        m_server->releaseHeld();
        QTRY_COMPARE(m_recorder->count("ChooseServers"), 1);
        QCOMPARE(bestIds(), QStringList {"1"});
        QCOMPARE(m_recorder->last("ChooseServers")->thread, QStringLiteral("SpeedTestLists"));
        QTRY_COMPARE(m_recorder->count(listFirst ? "ReceiveClientInfo" : "LoadServerList"), 1);
        QCOMPARE(m_recorder->count("FailToFindServers"), 0);
    }

    void aLookThatFindsNoServerIsTold_data()
    {
        QTest::addColumn<QString>("endpoints");
        QTest::newRow("refused") << "refused";
        QTest::newRow("blank") << "blank";
        QTest::newRow("lists without servers") << "no servers";
    }

    // Told once every request of the look has ended with no server chosen; each look anew.
    void aLookThatFindsNoServerIsTold()
    {
        QFETCH(QString, endpoints);
        serve({{"/speedtest-config.php", LocalHttpServer::answer(configAt(0))},
               {"/speedtest-servers.php",
                LocalHttpServer::answer("<settings><servers/></settings>")}});
        pointAtServer();
        if (endpoints == "refused")
            m_server->close();
        if (endpoints == "blank") {
            for (const char *key : {"speedtestConfigUrl", "speedtestServersUrl",
                                    "speedtestServersStaticUrl", "makerServerListUrl"})
                m_settings->set(QStringLiteral("Endpoints/") + key, "");
        }
        makeEngine();
        m_engine->prepare();
        QTRY_COMPARE(m_recorder->count("FailToFindServers"), 1);
        if (endpoints == "no servers") {
            // Every reply was in before: the two lists' (one a 404) and the configuration's.
            QCOMPARE(m_recorder->count("LoadServerList"), 2);
            QCOMPARE(m_recorder->count("ReceiveClientInfo"), 1);
        }
        QCOMPARE(m_recorder->count("ChooseServers"), 0);
        m_engine->prepare();
        QTRY_COMPARE(m_recorder->count("FailToFindServers"), 2);
    }

    void aSlowConfigurationHoldsNoLookBack_data()
    {
        QTest::addColumn<bool>("refresh"); // the configuration under way: a refresh's, or a look's
        QTest::addColumn<bool>("withServer"); // the lists asked again hold a server
        QTest::newRow("a look's, a server now") << false << true;
        QTest::newRow("a refresh's, a server now") << true << true;
        QTest::newRow("a look's, still no server") << false << false;
        QTest::newRow("a refresh's, still no server") << true << false;
    }

    // The lists failed and the configuration answers slowly: a look meanwhile asks for the lists
    // again, not for a configuration under way for a look, and chooses as their replies come; a
    // look that finds nothing is told once the configuration is in.
    void aSlowConfigurationHoldsNoLookBack()
    {
        QFETCH(bool, refresh);
        QFETCH(bool, withServer);
        bool listsHaveServer = false;
        m_server->setHandler([&listsHaveServer](const LocalHttpServer::Request &request) {
            LocalHttpServer::Response response = LocalHttpServer::answer("", 404);
            if (request.target == "/speedtest-config.php") {
                response = LocalHttpServer::answer(configAt(0));
                response.kind = LocalHttpServer::Response::Kind::Held;
            } else if (request.target == "/speedtest-servers.php" && listsHaveServer) {
                response = LocalHttpServer::answer(
                    serverList({serverElement("1", 0, "h.example", "http://h.example/up")}));
            }
            return response;
        });
        const auto requestsFor = [this](const QByteArray &target) {
            const auto requests = m_server->requests();
            return std::count_if(requests.begin(), requests.end(), [&target](const auto &request) {
                return request.target == target;
            });
        };
        pointAtServer();
        m_settings->set("Endpoints/speedtestServersStaticUrl", "");
        makeEngine(QStringLiteral("DE")); // a choice needs no position
        if (refresh) {
            m_engine->fetchClientConfig();
        } else {
            m_engine->prepare();
            QTRY_COMPARE(m_recorder->count("LoadServerList"), 1); // the list's 404
        }
        QTRY_COMPARE(m_server->heldCount(), 1);

        listsHaveServer = withServer;
        m_engine->prepare();
        QTRY_COMPARE(requestsFor("/speedtest-servers.php"), refresh ? 1 : 2);
        if (withServer)
            QTRY_COMPARE(bestIds(), QStringList {"1"});
        QTRY_COMPARE(m_server->heldCount(), refresh ? 2 : 1);
        QCOMPARE(requestsFor("/speedtest-config.php"), refresh ? 2 : 1);
        QCOMPARE(m_recorder->count("FailToFindServers"), 0);

        m_server->releaseHeld();
        QTRY_COMPARE(m_recorder->count("ReceiveClientInfo"), refresh ? 2 : 1);
        if (!withServer)
            QTRY_COMPARE(m_recorder->count("FailToFindServers"), 1);
        QCOMPARE(bestIds(), withServer ? QStringList {"1"} : QStringList {});
    }

    // A list of a hundred thousand servers, the nearest two last: those are chosen, a thousand
    // are kept, and the cache holds them alone, which the next start reads back as they were.
    void aHundredThousandServers()
    {
        QList<QByteArray> servers;
        for (int i = 0; i < 100000; ++i)
            servers.append(serverElement(QString::number(i), 10 + i * 0.0005, "h.example",
                                         "http://h.example/up"));
        servers.append(serverElement("near2", 2 * k10km, "h.example", "http://h.example/up"));
        servers.append(serverElement("near1", k10km, "h.example", "http://h.example/up"));
        // Held until the configuration has told the position.
        LocalHttpServer::Response list = LocalHttpServer::answer(serverList(servers));
        QVERIFY(list.body.size() < 16 << 20);
        list.kind = LocalHttpServer::Response::Kind::Held;
        serve({{"/speedtest-config.php", LocalHttpServer::answer(configAt(0))},
               {"/speedtest-servers.php", list}});
        pointAtServer();
        m_settings->set("Endpoints/speedtestServersStaticUrl", "");
        makeEngine();
        m_engine->prepare();
        QTRY_COMPARE(m_recorder->count("ReceiveClientInfo"), 1);
        QTRY_COMPARE(m_server->heldCount(), 1);
        m_server->releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(bestIds(), (QStringList {"near1", "near2"}), 20000);
        const QHash<QString, ServerInfo> kept = m_engine->serverlist();
        QCOMPARE(kept.size(), 1000);
        QTRY_VERIFY(QFile::exists(listPath("speedtest-servers.php")));
        QVERIFY(QFileInfo(listPath("speedtest-servers.php")).size() < 200 * 1000);

        for (const char *key : {"speedtestConfigUrl", "speedtestServersUrl"})
            m_settings->set(QStringLiteral("Endpoints/") + key, "");
        m_engine.reset();
        makeEngine();
        m_engine->prepare();
        QTRY_COMPARE(m_engine->speedTestPhase(), SpeedTestByOokla::Phase::Idle);
        QCOMPARE(m_engine->serverlistCache(), kept);
    }

    void makerListQuery()
    {
        serve({{"/speedtest-config.php", LocalHttpServer::answer(configAt(31.2304))}});
        pointAtServer();
        m_settings->set("Endpoints/makerServerListUrl", m_server->baseUrl() + "/tester");
        makeEngine(QStringLiteral("CN"));
        m_engine->prepare();
        QTRY_VERIFY(m_engine->clientLocation().isKnown());
        QTRY_COMPARE(m_server->requests().size(), 4);
        m_engine->prepare();
        QTRY_COMPARE(m_server->requests().size(), 8);
        QStringList testerTargets;
        for (const auto &request : m_server->requests()) {
            if (request.target.startsWith("/tester"))
                testerTargets.append(QString::fromLatin1(request.target));
        }
        QCOMPARE(testerTargets.size(), 2);
        // The first fetch knows no position yet; the second takes the cached configuration's,
        // when the cache load has read it by then.
        QCOMPARE(testerTargets.first(), QStringLiteral("/tester?country_id=CN"));
        QVERIFY2(testerTargets.last() == "/tester?country_id=CN&lat=31.2304&lon=0"
                     || testerTargets.last() == "/tester?country_id=CN",
                 qPrintable(testerTargets.last()));
    }

    void failedRepliesKeepTheCachedCopy_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("HTTP error with a list")
            << 500
            << serverList({serverElement("9", 0, "other.example", "http://other.example/upload")});
        QTest::newRow("error page") << 200 << QByteArray("<html><body>Bad gateway</html>");
        QTest::newRow("no servers") << 200 << QByteArray("<settings><servers/></settings>");
        QTest::newRow("only incomplete servers")
            << 200 << QByteArray("<settings><servers><server id=\"9\"/></servers></settings>");
        QTest::newRow("megabytes of junk") << 200 << QByteArray(17 << 20, 'x');
    }

    void failedRepliesKeepTheCachedCopy()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        const QByteArray good =
            serverList({serverElement("1", k10km, "good.example", "http://good.example/up")});
        writeFile(listPath("speedtest-servers.php"), good);
        serve({{"/speedtest-servers.php", LocalHttpServer::answer(body, status)},
               {"/speedtest-config.php", LocalHttpServer::answer(configAt(0))}});
        pointAtServer();
        m_settings->set("Endpoints/speedtestServersStaticUrl", "");
        makeEngine();
        m_engine->prepare();
        QTRY_COMPARE(m_engine->serverlistCache().keys(), QStringList {"1"});
        QTRY_VERIFY(m_server->requests().size() >= 2);
        // The list session runs one handler at a time: once a later reply is handled, the list
        // reply has been too.
        QTRY_COMPARE(m_engine->speedTestPhase(), SpeedTestByOokla::Phase::Idle);
        m_engine->fetchClientConfig();
        QTRY_COMPARE(m_recorder->count("ReceiveClientInfo"), 2);
        QCOMPARE(readFile(listPath("speedtest-servers.php")), good);
        QVERIFY(m_engine->serverlist().isEmpty());
        // With only the cached table, the next choice falls back to it.
        m_engine->prepare();
        QTRY_COMPARE(bestIds(), QStringList {"1"});
    }

    void redirects_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("followed");
        QTest::newRow("same scheme") << "/moved.php" << true;
        QTest::newRow("other scheme") << "https://127.0.0.1:1/moved.php" << false;
    }

    void redirects()
    {
        QFETCH(QString, location);
        QFETCH(bool, followed);
        LocalHttpServer::Response moved = LocalHttpServer::answer("", 302);
        moved.headers.append({"Location", location.toUtf8()});
        serve({{"/speedtest-servers.php", moved},
               {"/moved.php",
                LocalHttpServer::answer(
                    serverList({serverElement("1", 0, "h.example", "http://h.example/up")}))},
               {"/speedtest-config.php", LocalHttpServer::answer(configAt(0))}});
        pointAtServer();
        m_settings->set("Endpoints/speedtestServersStaticUrl", "");
        makeEngine();
        m_engine->prepare();
        if (followed) {
            QTRY_COMPARE(m_engine->serverlist().size(), 1);
            return;
        }
        QTRY_VERIFY(m_server->requests().size() >= 2);
        // As in failedRepliesKeepTheCachedCopy: a later reply on the list session is a barrier.
        m_engine->fetchClientConfig();
        QTRY_COMPARE(m_recorder->count("ReceiveClientInfo"), 2);
        QVERIFY(m_engine->serverlist().isEmpty());
    }

    // A list server that means harm: its reply ends as a failure within seconds, and nothing of
    // it is kept or chosen. `told`: the reply is one (it had a status), so its end is told.
    void hostileListServerFails_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("told");
        QTest::newRow("gzip although identity was asked for") << "gzip" << true;
        QTest::newRow("an entity that expands a billion times") << "billion laughs" << true;
        QTest::newRow("a million servers from an entity") << "million by entity" << true;
        QTest::newRow("a million servers") << "million" << true;
        QTest::newRow("upload addresses of other schemes") << "other schemes" << true;
        QTest::newRow("a redirect loop across hosts") << "redirect loop" << true;
        QTest::newRow("a certificate for another host") << "wrong certificate" << false;
    }

    void hostileListServerFails()
    {
        QFETCH(QString, kind);
        QFETCH(bool, told);
        ConsoleCapture console;
        const QByteArray server = serverElement("1", k10km, "h.example", "http://h.example/up");
        LocalHttpServer::Response list = LocalHttpServer::answer(serverList({server}));
        QString listUrl = m_server->baseUrl() + "/speedtest-servers.php";
        std::unique_ptr<LocalHttpServer> other; // another host
        if (kind == "gzip") {
            list.body = gzipped(list.body);
            list.headers.append({QByteArray("Content-Encoding"), QByteArray("gzip")});
        } else if (kind == "billion laughs") {
            QByteArray dtd = "<!DOCTYPE settings [<!ENTITY a0 \"lol\">";
            for (int i = 1; i < 10; ++i)
                dtd += "<!ENTITY a" + QByteArray::number(i) + " \""
                    + ("&a" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
            list.body = dtd + "]>" + serverList({server}).replace("name=\"n\"", "name=\"&a9;\"");
        } else if (kind == "million by entity") {
            list.body = "<!DOCTYPE settings [<!ENTITY s '" + server + "'>]><settings><servers>"
                + QByteArray("&s;").repeated(1000000) + "</servers></settings>";
        } else if (kind == "million") {
            list.body = serverList(QList<QByteArray>(1000000, server));
        } else if (kind == "other schemes") {
            list.body = serverList({serverElement("1", k10km, "h.example", "file:///etc/passwd"),
                                    serverElement("2", k10km, "h.example", "ftp://h.example/up")});
        } else if (kind == "redirect loop") {
            other = std::make_unique<LocalHttpServer>();
            QVERIFY(other->listen(QHostAddress(QStringLiteral("127.0.0.2"))));
            list = LocalHttpServer::answer("", 302);
            list.headers.append({"Location", QByteArray(other->baseUrl().toUtf8() + "/back")});
            other->setHandler([listUrl](const LocalHttpServer::Request &) {
                LocalHttpServer::Response back = LocalHttpServer::answer("", 302);
                back.headers.append({"Location", listUrl.toUtf8()});
                return back;
            });
        } else if (kind == "wrong certificate") {
            TlsFixtures::trustFixtures();
            other = std::make_unique<LocalHttpServer>(
                nullptr, TlsFixtures::server(QStringLiteral("wrong-name")));
            QVERIFY(other->listen(QHostAddress::LocalHost));
            other->setHandler([list](const LocalHttpServer::Request &) { return list; });
            listUrl = other->baseUrl() + "/speedtest-servers.php";
        }
        serve({{"/speedtest-servers.php", list},
               {"/speedtest-config.php", LocalHttpServer::answer(configAt(0))}});
        pointAtServer();
        m_settings->set("Endpoints/speedtestServersUrl", listUrl);
        m_settings->set("Endpoints/speedtestServersStaticUrl", "");
        makeEngine();
        m_engine->prepare();
        if (told)
            QTRY_COMPARE_WITH_TIMEOUT(m_recorder->count("LoadServerList"), 1, 10000);
        else // a failed connection is said on the console only, as a quoted error
            QTRY_VERIFY_WITH_TIMEOUT(!console.linesStartingWith("\"").isEmpty(), 10000);
        QVERIFY(m_engine->serverlist().isEmpty());
        QVERIFY(m_engine->bestSpeedTestServers().isEmpty());
        QVERIFY(QDir(m_home->filePath("serverList")).isEmpty());
    }

    // A list or configuration server that trickles its reply is cut off at the request's
    // deadline, and a prepare meanwhile asks it for nothing more.
    void tricklingServersMeetTheDeadline()
    {
        ConsoleCapture console;
        LocalHttpServer::Response trickle = LocalHttpServer::answer(QByteArray(1000, ' '));
        trickle.kind = LocalHttpServer::Response::Kind::Trickle;
        trickle.trickleIntervalMs = 100;
        serve({{"/speedtest-config.php", trickle}, {"/speedtest-servers.php", trickle}});
        pointAtServer();
        m_settings->set("Endpoints/speedtestServersStaticUrl", "");
        makeEngine(std::nullopt, 1000);
        m_engine->prepare();
        QTRY_COMPARE(m_server->requests().size(), 2);
        m_engine->prepare();
        QTRY_COMPARE(console.linesStartingWith("\"No whole answer within 1 s\"").size(), 2);
        QTRY_COMPARE(m_server->openConnections(), 0);
        QCOMPARE(m_server->requests().size(), 2);
        // Once they are over, a prepare asks again.
        m_engine->prepare();
        QTRY_COMPARE(m_server->requests().size(), 4);
    }

    void cacheLoad()
    {
        QDir().mkpath(m_home->filePath("serverList"));
        QVERIFY(QFile::copy(LINKPACE_FIXTURES "/speedtest/servers.xml", listPath("servers.xml")));
        writeFile(configPath(), readFile(LINKPACE_FIXTURES "/speedtest/config.xml"));
        for (const char *key :
             {"speedtestConfigUrl", "speedtestServersUrl", "speedtestServersStaticUrl"})
            m_settings->set(QStringLiteral("Endpoints/") + key, "");
        makeEngine();

        m_engine->prepare();
        QTRY_COMPARE(m_engine->serverlistCache().size(), 3);
        QTRY_COMPARE(m_engine->speedTestPhase(), SpeedTestByOokla::Phase::Idle);
        QCOMPARE(m_engine->clientCacheLocation().client_ip, QStringLiteral("203.0.113.7"));
        QVERIFY(m_engine->serverlist().isEmpty());
        const auto cached = m_recorder->last("LoadCachedClientInfo");
        QVERIFY(cached);
        QCOMPARE(cached->arguments, QVariantList {"203.0.113.7"});
        // On the pool thread of the cache load.
        QVERIFY(cached->thread != "main" && !cached->thread.startsWith("SpeedTest"));
        QVERIFY(!m_server->requests().size());
        QVERIFY(!m_engine->freshClientLocation()); // a cached answer is not fresh

        // The next prepare chooses from the cache with the cached position (Shanghai): the two
        // nearest of Berlin, Hamburg and Paris.
        m_engine->prepare();
        QTRY_COMPARE(bestIds(), (QStringList {"1001", "1002"}));
    }

    // Before the first fresh reply no cache folder exists yet: that is no failure to tell of.
    void aFirstStartSaysNothingOfTheCache()
    {
        for (const char *key :
             {"speedtestConfigUrl", "speedtestServersUrl", "speedtestServersStaticUrl"})
            m_settings->set(QStringLiteral("Endpoints/") + key, "");
        makeEngine();
        ConsoleCapture console;
        m_engine->prepare();
        QTRY_COMPARE(m_engine->speedTestPhase(), SpeedTestByOokla::Phase::Idle);
        QCOMPARE(console.lines(), QStringList {});
    }

    // A fresh answer is known for a minute of the engine's clock.
    void aFreshAnswerLastsAMinute()
    {
        serve({{"/speedtest-config.php", LocalHttpServer::answer(configAt(0))}});
        pointAtServer();
        makeEngine();
        QVERIFY(!m_engine->freshClientLocation());
        m_engine->fetchClientConfig();
        QTRY_COMPARE(m_recorder->count("ReceiveClientInfo"), 1);
        m_clockMs += SpeedTestByOokla::kClientInfoFreshMs - 1;
        const auto fresh = m_engine->freshClientLocation();
        QVERIFY(fresh);
        QCOMPARE(fresh->client_ip, QStringLiteral("203.0.113.7"));
        QCOMPARE(fresh->isp, QStringLiteral("Example ISP"));
        m_clockMs += 1;
        QVERIFY(!m_engine->freshClientLocation());
    }

    void choiceWithoutPositionIsDistinct()
    {
        writeFile(listPath("speedtest-servers.php"),
                  serverList({serverElement("1", 0, "a.example", "http://a/", "DE"),
                              serverElement("2", 0, "b.example", "http://b/", "DE"),
                              serverElement("3", 0, "c.example", "http://c/", "FR")}));
        for (const char *key :
             {"speedtestConfigUrl", "speedtestServersUrl", "speedtestServersStaticUrl"})
            m_settings->set(QStringLiteral("Endpoints/") + key, "");
        makeEngine(QStringLiteral("DE"));
        m_engine->prepare();
        QTRY_COMPARE(m_engine->serverlistCache().size(), 3);
        QTRY_COMPARE(m_engine->speedTestPhase(), SpeedTestByOokla::Phase::Idle);
        for (int i = 0; i < 3; ++i) {
            m_engine->prepare();
            QTRY_COMPARE(m_engine->speedTestPhase(), SpeedTestByOokla::Phase::Idle);
            QTRY_COMPARE(bestIds().size(), 2);
        }
        QStringList ids = bestIds();
        ids.sort();
        QCOMPARE(ids, (QStringList {"1", "2"}));
    }

    void pickServersByDistance_data()
    {
        QTest::addColumn<QList<int>>("distancesKm");
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("five") << QList<int> {30, 10, 50, 20, 40} << QStringList {"10", "20"};
        QTest::newRow("one") << QList<int> {40} << QStringList {"40"};
        QTest::newRow("none") << QList<int> {} << QStringList {};
        // Negative: the server's longitude did not read. It is never "near".
        QTest::newRow("an unreadable position is passed over")
            << QList<int> {-5, 30, 20} << QStringList {"20", "30"};
    }

    void pickServersByDistance()
    {
        QFETCH(QList<int>, distancesKm);
        QFETCH(QStringList, chosen);
        QHash<QString, ServerInfo> table;
        for (int km : distancesKm) {
            ServerInfo server;
            server.id = QString::number(km);
            server.lat = float(std::abs(km) / 111.195);
            server.lon = km < 0 ? kUnknownCoordinate : 0;
            table.insert(server.id, server);
        }
        Location position;
        position.lat = 0;
        position.lon = 0;
        QStringList ids;
        for (const ServerInfo &server : SpeedTestByOokla::pickServersByDistance(table, position))
            ids.append(server.id);
        QCOMPARE(ids, chosen);

        // A client whose longitude did not read has no position at all.
        Location halfKnown;
        halfKnown.lat = 52.5f;
        QVERIFY(!halfKnown.isKnown());
    }

    void phasesFailWithoutServers()
    {
        makeEngine();
        m_engine->startPingPhase();
        m_engine->startDownloadPhase();
        m_engine->startUploadPhase();
        QCOMPARE(m_recorder->sequence(),
                 (QStringList {"FailPing main", "FailDownload main", "FailUpload main"}));
        QCOMPARE(m_engine->speedTestPhase(), SpeedTestByOokla::Phase::Idle);
    }

    void pingPhase_data()
    {
        QTest::addColumn<QString>("pingUrl");
        QTest::addColumn<QStringList>("sites");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("server and IPv6 site")
            << "https://127.0.0.1/favicon.ico" << QStringList {"http://[::1]"} << true;
        QTest::newRow("only a site") << "" << QStringList {"http://127.0.0.1"} << true;
        QTest::newRow("nothing to ping") << "" << QStringList {"http://"} << false;
    }

    void pingPhase()
    {
        if (!icmpSocketsAllowed())
            QSKIP("no ICMP socket may be opened here (needs CAP_NET_RAW or ping_group_range)");
        QFETCH(QString, pingUrl);
        QFETCH(QStringList, sites);
        QFETCH(bool, succeeds);
        m_settings->set("Endpoints/pingUrl", pingUrl);
        m_settings->set("Endpoints/pingSites", sites);
        chooseServerAt("127.0.0.1", "http://127.0.0.1/upload");
        QSignalSpy started(m_engine.get(), &SpeedTestByOokla::speedTestDidStartPing);
        QSignalSpy finished(m_engine.get(), &SpeedTestByOokla::speedTestDidFinishPing);
        QSignalSpy failed(m_engine.get(), &SpeedTestByOokla::speedTestDidFailPing);

        m_engine->startPingPhase();
        QCOMPARE(m_engine->speedTestPhase(), SpeedTestByOokla::Phase::Ping);
        QCOMPARE(started.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count() + failed.count(), 1, 5000);
        QCOMPARE(finished.count(), int(succeeds));
        if (succeeds) {
            const int latencyMs = finished.first().first().toInt();
            QVERIFY(latencyMs >= 0 && latencyMs < 100);
            // One echo per pinger every half second over two seconds.
            QVERIFY(m_engine->pingResults().size() >= 2);
        }
        QCOMPARE(m_engine->speedTestPhase(), SpeedTestByOokla::Phase::Ping);
    }

    void httpLatency_data()
    {
        QTest::addColumn<bool>("icmpSockets"); // whether a socket opens; its echoes go unanswered
        QTest::addColumn<bool>("latencyPageAnswers");
        QTest::newRow("no ICMP socket") << false << true;
        QTest::newRow("no echo reply") << true << true;
        QTest::newRow("no echo reply, latency page stalls") << true << false;
    }

    // Where no ICMP socket may be opened, or not a single echo comes back in the phase (a
    // firewall that drops them), the chosen server's latency file timed over HTTP stands in for
    // the echoes: the lowest of three requests. The phase's end waits for them, a phase's
    // length at most.
    void httpLatency()
    {
        QFETCH(bool, icmpSockets);
        QFETCH(bool, latencyPageAnswers);
        auto images = chooseImageServer();
        if (!images)
            QSKIP("no local address with port 80 free (needs root)");
        int requests = 0;
        images->setHandler(
            [&requests, latencyPageAnswers](const LocalHttpServer::Request &request) {
                if (request.target != "/speedtest/latency.txt")
                    return LocalHttpServer::answer("", 404);
                ++requests;
                LocalHttpServer::Response response = LocalHttpServer::answer("test=test");
                if (!latencyPageAnswers)
                    response.kind = LocalHttpServer::Response::Kind::Stall;
                return response;
            });
        SpeedTestByOokla::Environment environment;
        environment.home = QDir(m_home->path());
        environment.settings = m_settings.get();
        environment.makeIcmpClient = [icmpSockets](const QString &host) {
            return icmpSockets
                ? std::unique_ptr<IcmpEchoClient>(std::make_unique<UnansweredIcmpClient>(host))
                : std::make_unique<RefusedIcmpClient>(host);
        };
        environment.clock = [this] { return m_clockMs; };
        environment.pingPhaseMs = 500;
        SpeedTestByOokla engine(environment);
        engine.prepare();
        QTRY_VERIFY(!engine.bestSpeedTestServers().isEmpty());
        QSignalSpy finished(&engine, &SpeedTestByOokla::speedTestDidFinishPing);
        QSignalSpy failed(&engine, &SpeedTestByOokla::speedTestDidFailPing);

        QElapsedTimer phase;
        qint64 phaseMs = 0;
        QStringList lines;
        {
            // Out before anything is checked: the test's own report goes there too.
            ConsoleCapture console;
            phase.start();
            engine.startPingPhase();
            const bool ended =
                QTest::qWaitFor([&] { return finished.count() + failed.count() == 1; }, 5000);
            phaseMs = phase.elapsed();
            lines = console.lines();
            if (!ended)
                lines.append(QStringLiteral("(the phase did not end)"));
        }
        QVERIFY2(finished.count() + failed.count() == 1, qPrintable(lines.join(u'\n')));
        const auto starting = [&lines](const QString &start) {
            return lines.filter(QRegularExpression(u'^' + QRegularExpression::escape(start)));
        };
        const QString why = icmpSockets ? "No echo reply" : "No pinger could start";
        QCOMPARE(starting(why + ": timing HTTP requests to ").size(), 1);
        if (!latencyPageAnswers) {
            // Unanswered: the phase fails a phase's length after its end, the second request (the
            // first one's idle time is as long) cut short.
            QCOMPARE(failed.count(), 1);
            QVERIFY(requests >= 1 && requests <= 2);
            QVERIFY2(phaseMs >= 1000 && phaseMs < 1600, qPrintable(QString::number(phaseMs)));
            QVERIFY(engine.pingResults().isEmpty());
            return;
        }
        QCOMPARE(finished.count(), 1);
        QCOMPARE(requests, 3);
        const QList<int> latencies = engine.pingResults();
        QCOMPARE(latencies.size(), 3);
        QCOMPARE(finished.first().first().toInt(),
                 *std::min_element(latencies.begin(), latencies.end()));
        QCOMPARE(starting("HTTP latency: ").size(), 3);
        // Without a socket the requests go out at once; unanswered echoes are waited for first.
        QVERIFY2(phaseMs >= 500 && phaseMs < 1000, qPrintable(QString::number(phaseMs)));
    }

    // A whole test as the main window runs it, each phase started by the result of the one
    // before: every signal in its order on its thread, the requests, the speeds, and totals read
    // from within the updates by a receiver connected directly.
    void wholeRun()
    {
        auto images = chooseImageServer();
        if (!images)
            QSKIP("no local address with port 80 free (needs root)");
        qint64 served = 0;
        serveImages(*images, served);
        SpeedTestByOokla *engine = m_engine.get();
        // How long each transfer phase ran, as the observer sees it: from before its start (the
        // result of the phase before) to its result.
        QElapsedTimer downloadPhase;
        QElapsedTimer uploadPhase;
        QList<double> phaseMs;
        connect(engine, &SpeedTestByOokla::speedTestDidFinishPing, this,
                [&] { downloadPhase.start(); });
        connect(engine, &SpeedTestByOokla::speedTestDidFailPing, this,
                [&] { downloadPhase.start(); });
        connect(engine, &SpeedTestByOokla::speedTestDidFinishDownload, this, [&] {
            phaseMs.append(downloadPhase.nsecsElapsed() / 1e6);
            uploadPhase.start();
        });
        connect(engine, &SpeedTestByOokla::speedTestDidFinishUpload, this,
                [&] { phaseMs.append(uploadPhase.nsecsElapsed() / 1e6); });
        connect(engine, &SpeedTestByOokla::speedTestDidFinishPing, engine,
                &SpeedTestByOokla::startDownloadPhase);
        connect(engine, &SpeedTestByOokla::speedTestDidFailPing, engine,
                &SpeedTestByOokla::startDownloadPhase);
        connect(engine, &SpeedTestByOokla::speedTestDidFinishDownload, engine,
                &SpeedTestByOokla::startUploadPhase);
        // Shared with the readers, which run on the transfer thread as long as the engine lives.
        struct Totals
        {
            QMutex mutex;
            QList<qint64> download;
            QList<qint64> upload;
        };
        const auto totals = std::make_shared<Totals>();
        const auto readTotals = [engine, totals](QList<qint64> Totals::*seen,
                                                 qint64 (SpeedTestByOokla::*read)() const) {
            return [engine, totals, seen, read] {
                const qint64 total = (engine->*read)();
                QMutexLocker lock(&totals->mutex);
                ((*totals).*seen).append(total);
            };
        };
        connect(engine, &SpeedTestByOokla::speedTestDidUpdateDownload, engine,
                readTotals(&Totals::download, &SpeedTestByOokla::totalDownloadedData),
                Qt::DirectConnection);
        connect(engine, &SpeedTestByOokla::speedTestDidUpdateUpload, engine,
                readTotals(&Totals::upload, &SpeedTestByOokla::totalUploadedData),
                Qt::DirectConnection);
        QSignalSpy finished(engine, &SpeedTestByOokla::speedTestDidFinishUpload);
        engine->startPingPhase();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 25000);
        QCOMPARE(engine->speedTestPhase(), SpeedTestByOokla::Phase::Idle);
        const QString pingEnd = icmpSocketsAllowed() ? "FinishPing" : "FailPing";
        QCOMPARE(m_recorder->sequence(),
                 (QStringList {"StartPing main", pingEnd + " main", "StartDownload main",
                               "UpdateDownload SpeedTestTransfers", "FinishDownload main",
                               "StartUpload main", "UpdateUpload SpeedTestTransfers",
                               "FinishUpload main"}));

        QCOMPARE(phaseMs.size(), 2);
        for (double ms : phaseMs)
            QVERIFY2(ms >= 8500 && ms < 9500, qPrintable(QString::number(ms)));

        // Every download before the first upload; each transfer that ended was replaced.
        const QList<LocalHttpServer::Request> requests = images->requests();
        const auto firstUpload =
            std::find_if(requests.begin(), requests.end(),
                         [](const auto &request) { return request.method == "POST"; });
        const QList<LocalHttpServer::Request> downloads(requests.begin(), firstUpload);
        const QList<LocalHttpServer::Request> uploads(firstUpload, requests.end());
        QVERIFY2(downloads.size() > 20, qPrintable(QString::number(downloads.size())));
        QVERIFY2(uploads.size() > 14, qPrintable(QString::number(uploads.size())));
        for (const auto &request : downloads) {
            QCOMPARE(request.method, QByteArray("GET"));
            QCOMPARE(request.headers.value("accept-encoding"), QByteArray("identity"));
        }
        for (const auto &request : uploads) {
            QCOMPARE(request.method, QByteArray("POST"));
            QVERIFY(SpeedTestByOokla::uploadPayloadSizes.contains(request.bodySize));
        }
        // The speeds are the bytes counted over the time they took, at most the phase's.
        const qint64 received = engine->totalDownloadedData();
        QVERIFY(received > 0 && received <= served);
        const double downloadSpeed = m_recorder->last("FinishDownload")->arguments.at(0).toDouble();
        QVERIFY2(downloadSpeed >= received / (phaseMs[0] / 1000.0),
                 qPrintable(QString::number(downloadSpeed)));
        const qint64 sent = engine->totalUploadedData();
        QVERIFY(sent > 0);
        const double uploadSpeed = finished.first().first().toDouble();
        QVERIFY2(uploadSpeed >= sent / (phaseMs[1] / 1000.0),
                 qPrintable(QString::number(uploadSpeed)));

        // Each update's reader saw the count behind it: growing, and the last one is the total.
        QMutexLocker lock(&totals->mutex);
        QCOMPARE(totals->download.size(), m_recorder->count("UpdateDownload"));
        QCOMPARE(totals->upload.size(), m_recorder->count("UpdateUpload"));
        QVERIFY(std::is_sorted(totals->download.begin(), totals->download.end()));
        QVERIFY(std::is_sorted(totals->upload.begin(), totals->upload.end()));
        QCOMPARE(totals->download.last(), engine->totalDownloadedData());
        QCOMPARE(totals->upload.last(), engine->totalUploadedData());
    }

    // A phase stays full until its end: each transfer that ends is started again as what it was
    // (a test image of a new random size, the large file, an upload of a payload picked anew),
    // one that moved nothing only after a pause. None is started after its phase's end: a
    // download, an upload and a download again, each of a second, ask in that order.
    void aPhaseStaysFull()
    {
        m_transferPhaseMs = 1000;
        auto images = chooseImageServer();
        if (!images)
            QSKIP("no local address with port 80 free (needs root)");
        // The large file is quickly there; every image is missing (no byte moves).
        images->setHandler([](const LocalHttpServer::Request &request) {
            if (request.target == "/big")
                return LocalHttpServer::answer(QByteArray(64 * 1024, 'b'));
            return LocalHttpServer::answer("", request.target == "/upload" ? 200 : 404);
        });
        SpeedTestByOokla *engine = m_engine.get();
        connect(engine, &SpeedTestByOokla::speedTestDidFinishDownload, engine,
                &SpeedTestByOokla::startUploadPhase);
        QSignalSpy uploaded(engine, &SpeedTestByOokla::speedTestDidFinishUpload);
        QSignalSpy downloaded(engine, &SpeedTestByOokla::speedTestDidFinishDownload);
        engine->startDownloadPhase();
        QTRY_COMPARE_WITH_TIMEOUT(uploaded.count(), 1, 5000);
        disconnect(engine, &SpeedTestByOokla::speedTestDidFinishDownload, engine,
                   &SpeedTestByOokla::startUploadPhase);
        engine->startDownloadPhase();
        QTRY_COMPARE_WITH_TIMEOUT(downloaded.count(), 2, 5000);

        // The requests in three runs: GET, POST, GET.
        QList<QList<LocalHttpServer::Request>> phases;
        for (const LocalHttpServer::Request &request : images->requests()) {
            if (phases.isEmpty() || phases.last().last().method != request.method)
                phases.emplaceBack();
            phases.last().append(request);
        }
        QCOMPARE(phases.size(), 3);
        QCOMPARE(phases[1].first().method, QByteArray("POST"));

        QList<QByteArray> imagePaths;
        int bigFiles = 0;
        for (const LocalHttpServer::Request &request : phases[0]) {
            if (request.target == "/big")
                ++bigFiles;
            else
                imagePaths.append(request.target);
        }
        QVERIFY2(bigFiles > 10, qPrintable(QString::number(bigFiles)));
        for (const QByteArray &path : imagePaths)
            QVERIFY2(path.startsWith("/speedtest/random"), path.constData());
        // Ten missing images asked for again after 0.1, 0.2 and 0.4 s of pause, not at once.
        QVERIFY2(imagePaths.size() > 10 && imagePaths.size() <= 50,
                 qPrintable(QString::number(imagePaths.size())));
        QVERIFY(QSet<QByteArray>(imagePaths.begin(), imagePaths.end()).size() > 1);

        QSet<qint64> payloads;
        for (const LocalHttpServer::Request &request : phases[1]) {
            QCOMPARE(request.target, QByteArray("/upload"));
            QVERIFY(SpeedTestByOokla::uploadPayloadSizes.contains(request.bodySize));
            payloads.insert(request.bodySize);
        }
        QVERIFY2(phases[1].size() > 14, qPrintable(QString::number(phases[1].size())));
        QVERIFY(payloads.size() > 1);
        QTRY_COMPARE(images->openConnections(), 0);
    }

    // A receiver on the main thread that goes away while the updates come gets nothing more.
    void receiverDestroyedMidPhase()
    {
        auto images = chooseImageServer();
        if (!images)
            QSKIP("no local address with port 80 free (needs root)");
        qint64 served = 0;
        serveImages(*images, served);
        auto receiver = std::make_unique<QObject>();
        int calls = 0;
        bool destroyed = false;
        int callsAfterDestruction = 0;
        for (auto signal : {&SpeedTestByOokla::speedTestDidUpdateDownload,
                            &SpeedTestByOokla::speedTestDidFinishDownload}) {
            connect(m_engine.get(), signal, receiver.get(),
                    [&](double) { ++(destroyed ? callsAfterDestruction : calls); });
        }
        // Connected after the receiver: runs right after its first update. Goes first, with the
        // test's locals.
        QObject destroyer;
        connect(m_engine.get(), &SpeedTestByOokla::speedTestDidUpdateDownload, &destroyer, [&] {
            receiver.reset();
            destroyed = true;
        });
        QSignalSpy finished(m_engine.get(), &SpeedTestByOokla::speedTestDidFinishDownload);

        m_engine->startDownloadPhase();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 12000);
        QVERIFY(destroyed);
        QCOMPARE(calls, 1);
        QCOMPARE(callsAfterDestruction, 0);
        // Updates went on after it was gone.
        QVERIFY(m_recorder->count("UpdateDownload") > 1);
    }

    // An update under way when its phase ends, its receiver connected directly: the result
    // waits for it to return, and the main thread does not.
    void resultWaitsForUpdateUnderWay()
    {
        auto images = chooseImageServer();
        if (!images)
            QSKIP("no local address with port 80 free (needs root)");
        qint64 served = 0;
        serveImages(*images, served);
        // Shared with the receiver on the transfer thread, which may outlive this function.
        const auto phaseEnded = std::make_shared<QSemaphore>();
        const auto release = qScopeGuard([phaseEnded] { phaseEnded->release(); });
        connect(
            m_engine.get(), &SpeedTestByOokla::speedTestDidUpdateDownload, m_engine.get(),
            [phaseEnded, first = true]() mutable {
                if (std::exchange(first, false))
                    phaseEnded->acquire();
            },
            Qt::DirectConnection);
        QSignalSpy finished(m_engine.get(), &SpeedTestByOokla::speedTestDidFinishDownload);

        m_engine->startDownloadPhase();
        QTRY_COMPARE_WITH_TIMEOUT(m_engine->speedTestPhase(), SpeedTestByOokla::Phase::Idle, 12000);
        QCOMPARE(finished.count(), 0);
        phaseEnded->release();
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(m_recorder->sequence(),
                 (QStringList {"StartDownload main", "UpdateDownload SpeedTestTransfers",
                               "FinishDownload main"}));
        QCOMPARE(m_recorder->count("UpdateDownload"), 1);
    }

    // Every phase, and preparing, started a thousand times and cut short at random moments by
    // the next start or by the engine's end: the engine holds together (and the sanitizers see no
    // fault and no leak), and its end closes every transfer.
    void phasesCutShortAtRandom()
    {
        auto images = chooseImageServer();
        if (!images)
            QSKIP("no local address with port 80 free (needs root)");
        qint64 served = 0;
        serveImages(*images, served);
        using Start = void (SpeedTestByOokla::*)();
        const QList<Start> starts = {&SpeedTestByOokla::prepare, &SpeedTestByOokla::startPingPhase,
                                     &SpeedTestByOokla::startDownloadPhase,
                                     &SpeedTestByOokla::startUploadPhase};
        QRandomGenerator *random = QRandomGenerator::global();
        for (int cycle = 0; cycle < 1000; ++cycle) {
            (m_engine.get()->*starts.at(random->bounded(int(starts.size()))))();
            for (int turns = random->bounded(30); turns > 0; --turns)
                QCoreApplication::processEvents();
            if (random->bounded(50) == 0) {
                makeEngine(); // the old one ends mid-phase
                m_engine->prepare();
            }
        }
        m_engine.reset();
        m_recorder.reset();
        QTRY_COMPARE(images->openConnections(), 0);
    }

    void badServerEndsOnTime_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("stalls") << int(LocalHttpServer::Response::Kind::Stall);
        QTest::newRow("resets") << int(LocalHttpServer::Response::Kind::Reset);
    }

    void badServerEndsOnTime()
    {
        QFETCH(int, kind);
        auto images = chooseImageServer();
        if (!images)
            QSKIP("no local address with port 80 free (needs root)");
        images->setHandler([kind](const LocalHttpServer::Request &) {
            LocalHttpServer::Response response;
            response.kind = LocalHttpServer::Response::Kind(kind);
            return response;
        });
        QSignalSpy finished(m_engine.get(), &SpeedTestByOokla::speedTestDidFinishDownload);
        m_engine->startDownloadPhase();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 12000);
        QCOMPARE(finished.first().first().toDouble(), 0.0);
        // The end cancels the transfers for real: their connections close.
        QTRY_COMPARE(images->openConnections(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_SpeedTestByOokla)
#include "tst_SpeedTestByOokla.moc"
