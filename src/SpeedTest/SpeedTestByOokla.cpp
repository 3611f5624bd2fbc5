// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpeedTestByOokla.h"

#include "Platform/AppIdentity.h"
#include "Platform/Console.h"
#include "Platform/Endpoints.h"
#include "Platform/UserDefaults.h"
#include "SpeedTestXml.h"
#include "Http/ZeroBytes.h"

#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <charconv>
#include <chrono>

namespace Linkpace {

namespace {

// Replies larger than these are refused: real lists are a few hundred kilobytes.
constexpr qint64 kMaxServerListBytes = 16 * 1024 * 1024;
constexpr qint64 kMaxConfigBytes = 1024 * 1024;
// A list or configuration request fails after this long without data, as a default session's.
constexpr int kRequestTimeoutMs = 60000;
// A test transfer gives up after this long without progress.
constexpr int kTransferTimeoutMs = 60000;
constexpr int kDownloadRoundsPerServer = 10;
constexpr int kUploadsPerServer = 14;
constexpr int kChosenWithoutPosition = 3;
// The stand-in for ICMP: the lowest of this many requests for the server's latency file.
constexpr int kHttpLatencyRequests = 3;
constexpr qint64 kMaxLatencyBytes = 1024;

const QString kWentWrong = QStringLiteral("Ooops! Something went wrong: ");

// Shortest text that reads back as the same 32-bit float.
QString shortestText(float value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

std::optional<QUrl> urlOf(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QList<std::optional<QUrl>> serverListUrls(const Endpoints &endpoints)
{
    return {endpoints.url(Endpoints::SpeedtestServersUrl),
            endpoints.url(Endpoints::SpeedtestServersStaticUrl),
            endpoints.url(Endpoints::MakerServerListUrl)};
}

qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

const QList<int> SpeedTestByOokla::downloadPath = {350,  500,  750,  1000, 1500,
                                                   2000, 2500, 3000, 3500, 4000};
const QList<qint64> SpeedTestByOokla::uploadPayloadSizes = {32768,  65536,   131072,     262144,
                                                            524288, 1048576, 7 * 1048576};

SpeedTestByOokla::Environment SpeedTestByOokla::Environment::standard()
{
    Environment environment;
    // The cached replies live in the application's own cache folder, not loose in the home.
    environment.home = QDir(applicationCacheFolder());
    const QLocale::Territory territory = QLocale::system().territory();
    if (territory != QLocale::AnyTerritory)
        environment.region = QLocale::territoryToCode(territory);
    environment.settings = &UserDefaults::standard();
    environment.makeIcmpClient = SimplePinger::socketClients();
    return environment;
}

SpeedTestByOokla &SpeedTestByOokla::shared()
{
    // Lives as long as the process; never destroyed, so no pool work outlives it.
    static SpeedTestByOokla *engine = new SpeedTestByOokla;
    return *engine;
}

SpeedTestByOokla::SpeedTestByOokla() : SpeedTestByOokla(Environment::standard()) { }

SpeedTestByOokla::SpeedTestByOokla(Environment environment)
    : m_environment(std::move(environment))
    , m_speedtestServerUrls(serverListUrls(Endpoints(*m_environment.settings)))
    , m_speedtestConfigUrl(Endpoints(*m_environment.settings).url(Endpoints::SpeedtestConfigUrl))
    , m_serverListFolder(m_environment.home.filePath(QStringLiteral("serverList")))
    , m_serverConfigFolder(m_environment.home.filePath(QStringLiteral("serverConfig")))
    , m_getServerInfoSession(QStringLiteral("SpeedTestLists"))
    , m_speedTestSession(QStringLiteral("SpeedTestTransfers"))
{ }

SpeedTestByOokla::~SpeedTestByOokla()
{
    // First: a reply or a transfer's count could otherwise reach the engine, and emit, while
    // its members come apart.
    m_speedTestSession.stop();
    m_getServerInfoSession.stop();
    QMutexLocker lock(&m_backgroundMutex);
    while (m_backgroundJobs > 0)
        m_backgroundDone.wait(&m_backgroundMutex);
}

void SpeedTestByOokla::background(Dispatch::Priority priority, std::function<void()> work)
{
    {
        QMutexLocker lock(&m_backgroundMutex);
        ++m_backgroundJobs;
    }
    Dispatch::globalAsync(priority, [this, work = std::move(work)] {
        work();
        QMutexLocker lock(&m_backgroundMutex);
        if (--m_backgroundJobs == 0)
            m_backgroundDone.wakeAll();
    });
}

QList<ServerInfo> SpeedTestByOokla::bestSpeedTestServers() const
{
    QMutexLocker lock(&m_tablesMutex);
    return m_bestSpeedTestServers;
}

QHash<QString, ServerInfo> SpeedTestByOokla::serverlist() const
{
    QMutexLocker lock(&m_tablesMutex);
    return m_serverlist;
}

QHash<QString, ServerInfo> SpeedTestByOokla::serverlistCache() const
{
    QMutexLocker lock(&m_tablesMutex);
    return m_serverlistCache;
}

Location SpeedTestByOokla::clientLocation() const
{
    QMutexLocker lock(&m_tablesMutex);
    return m_clientLocation;
}

Location SpeedTestByOokla::clientCacheLocation() const
{
    QMutexLocker lock(&m_tablesMutex);
    return m_clientCacheLocation;
}

qint64 SpeedTestByOokla::nowMs() const
{
    return m_environment.clock ? m_environment.clock() : steadyMs();
}

std::optional<Location> SpeedTestByOokla::freshClientLocation() const
{
    const qint64 now = nowMs();
    QMutexLocker lock(&m_tablesMutex);
    if (!m_clientLocationMs || now - *m_clientLocationMs >= kClientInfoFreshMs)
        return std::nullopt;
    return m_clientLocation;
}

qint64 SpeedTestByOokla::totalDownloadedData() const
{
    QMutexLocker lock(&m_countersMutex);
    return m_download.total;
}

qint64 SpeedTestByOokla::totalUploadedData() const
{
    QMutexLocker lock(&m_countersMutex);
    return m_upload.total;
}

// ---- preparing ------------------------------------------------------------------------------

void SpeedTestByOokla::prepare()
{
    // Taken here rather than on the pool thread, so two quick calls cannot both load the cache.
    Phase idle = Phase::Idle;
    if (m_speedTestPhase.compare_exchange_strong(idle, Phase::LoadingCache)) {
        background(Dispatch::Priority::Utility, [this] {
            loadCachedReplies(m_serverListFolder, &SpeedTestByOokla::parseServerList);
            loadCachedReplies(m_serverConfigFolder, &SpeedTestByOokla::parseConfig);
            // A phase started meanwhile keeps its value, or it would stop counting bytes.
            Phase loading = Phase::LoadingCache;
            m_speedTestPhase.compare_exchange_strong(loading, Phase::Idle);
        });
    }
    // While the requests of an earlier call are under way, their replies choose the servers as
    // they come; more requests for the same would only pile up behind a slow peer.
    if (m_requestsUnderWay.fetch_add(1) != 0) {
        --m_requestsUnderWay;
        return;
    }
    background(Dispatch::Priority::Default, [this] {
        beginLookPart();
        startLocationUpdates();
        if (m_speedtestConfigUrl) {
            beginLookPart();
            requestConfig([this](const NetworkSession::Reply &reply) {
                handleConfigReply(reply);
                endLookPart();
            });
        }
        fetchServerLists();
        chooseBestServers();
        // The guard first: whoever hears of a failed look may ask again at once.
        --m_requestsUnderWay;
        endLookPart();
    });
}

void SpeedTestByOokla::beginLookPart()
{
    QMutexLocker lock(&m_tablesMutex);
    ++m_lookParts;
}

void SpeedTestByOokla::endLookPart()
{
    bool failed = false;
    {
        QMutexLocker lock(&m_tablesMutex);
        failed = --m_lookParts == 0 && m_bestSpeedTestServers.isEmpty();
    }
    if (failed)
        Q_EMIT speedTestDidFailToFindServers();
}

void SpeedTestByOokla::fetchClientConfig()
{
    requestConfig([this](const NetworkSession::Reply &reply) { handleConfigRefreshReply(reply); });
}

void SpeedTestByOokla::loadCachedReplies(const QString &folder, Parser parser)
{
    const QDir directory(folder);
    // Before the first fresh reply there is nothing cached yet: no failure to tell of.
    if (!directory.exists())
        return;
    if (!QFileInfo(folder).isReadable() || !QFileInfo(folder).isExecutable()) {
        Console::print(kWentWrong
                       + QStringLiteral("The folder \"%1\" could not be listed.").arg(folder));
        return;
    }
    const QFileInfoList entries =
        directory.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        QFile file(entry.filePath());
        if (entry.isDir() || !file.open(QIODevice::ReadOnly)) {
            Console::print(
                kWentWrong
                + QStringLiteral("The file \"%1\" could not be read.").arg(entry.fileName()));
            return;
        }
        if (file.size() > kMaxServerListBytes) {
            Console::print(kWentWrong
                           + QStringLiteral("The file \"%1\" is too large.").arg(entry.fileName()));
            return;
        }
        (this->*parser)(file.readAll(), true);
    }
}

void SpeedTestByOokla::startLocationUpdates()
{
    // The system gives no position here; the fresh configuration brings the client's.
    QMutexLocker lock(&m_tablesMutex);
    m_clientLocation.lat = kUnknownCoordinate;
    m_clientLocation.lon = kUnknownCoordinate;
}

void SpeedTestByOokla::requestConfig(NetworkSession::Completion handler)
{
    if (m_speedtestConfigUrl)
        fetchReply(*m_speedtestConfigUrl, kMaxConfigBytes, std::move(handler));
}

void SpeedTestByOokla::fetchReply(const QUrl &url, qint64 maxBytes,
                                  NetworkSession::Completion handler)
{
    ++m_requestsUnderWay;
    m_getServerInfoSession.fetch(
        url, maxBytes,
        [this, handler = std::move(handler)](const NetworkSession::Reply &reply) {
            // Before the handler: what it tells of may lead straight to another prepare.
            --m_requestsUnderWay;
            handler(reply);
        },
        kRequestTimeoutMs, m_environment.requestDeadlineMs);
}

void SpeedTestByOokla::fetchServerLists()
{
    for (std::optional<QUrl> url : m_speedtestServerUrls) {
        if (!url)
            continue;
        if (url->toString().contains(QStringLiteral("tester"))) {
            QUrlQuery query;
            if (m_environment.region)
                query.addQueryItem(QStringLiteral("country_id"), *m_environment.region);
            const Location fresh = clientLocation();
            const Location cached = clientCacheLocation();
            const Location &position = fresh.isKnown() ? fresh : cached;
            if (position.isKnown()) {
                query.addQueryItem(QStringLiteral("lat"), shortestText(position.lat));
                query.addQueryItem(QStringLiteral("lon"), shortestText(position.lon));
            }
            url->setQuery(query);
        }
        const QUrl requested = *url;
        beginLookPart();
        fetchReply(requested, kMaxServerListBytes,
                   [this, requested](const NetworkSession::Reply &reply) {
                       handleServerListReply(reply, requested);
                       endLookPart();
                   });
    }
}

void SpeedTestByOokla::handleServerListReply(const NetworkSession::Reply &reply, const QUrl &url)
{
    if (reply.error) {
        Console::debugPrint(*reply.error);
        // No answer at all ends here; an answer with an error status is a reply all the same,
        // with nothing in it to read or keep.
        if (reply.httpStatus == 0)
            return;
    }
    const bool parsed = !reply.error && parseServerList(reply.data, false);
    chooseBestServers();
    Q_EMIT speedTestDidLoadServerList();
    // A reply that gave no server would replace a good copy with nothing.
    if (parsed)
        writeCache(m_serverListFolder, url.fileName(), reply.data);
}

void SpeedTestByOokla::handleConfigReply(const NetworkSession::Reply &reply)
{
    if (reply.error) {
        Console::debugPrint(*reply.error);
        if (reply.httpStatus == 0)
            return;
    }
    const bool parsed = !reply.error && parseConfig(reply.data, false);
    chooseBestServers();
    if (parsed)
        writeCache(m_serverConfigFolder, m_speedtestConfigUrl->fileName(), reply.data);
}

void SpeedTestByOokla::handleConfigRefreshReply(const NetworkSession::Reply &reply)
{
    if (reply.error)
        Console::debugPrint(*reply.error);
    else
        parseConfig(reply.data, false);
}

void SpeedTestByOokla::writeCache(const QString &folder, const QString &fileName,
                                  const QByteArray &data)
{
    if (!QDir().mkpath(folder)) {
        Console::print(QStringLiteral("The folder \"%1\" could not be created.").arg(folder));
        return;
    }
    QSaveFile file(QDir(folder).filePath(fileName));
    if (fileName.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(data) != data.size()
        || !file.commit())
        Console::print(file.errorString());
}

ServerInfo SpeedTestByOokla::regionDefaults() const
{
    ServerInfo server;
    const std::optional<QString> &region = m_environment.region;
    if (region == QStringLiteral("CN")) {
        server.pingurl = QStringLiteral("https://www.qq.com/favicon.ico");
        server.downloadurl = QStringLiteral("https://dldir1.qq.com/qqfile/QQforMac/QQ_Mac.dmg");
    } else if (region) {
        server.pingurl = QStringLiteral("https://www.google.com/favicon.ico");
        server.downloadurl =
            QStringLiteral("https://dl.google.com/chrome/mac/stable/GGRO/googlechrome.dmg");
    }
    // A value in the settings holds for every region.
    // (An empty value there forms no URL: nothing is requested from it.)
    const Endpoints endpoints(*m_environment.settings);
    if (endpoints.isSet(Endpoints::PingUrl))
        server.pingurl = endpoints.text(Endpoints::PingUrl);
    if (endpoints.isSet(Endpoints::DownloadUrl))
        server.downloadurl = endpoints.text(Endpoints::DownloadUrl);
    return server;
}

QStringList SpeedTestByOokla::pingSiteList() const
{
    if (auto sites = Endpoints(*m_environment.settings).pingSites())
        return *sites;
    const std::optional<QString> &region = m_environment.region;
    if (region == QStringLiteral("CN"))
        return {QStringLiteral("http://www.baidu.com"), QStringLiteral("http://www.qq.com"),
                QStringLiteral("http://www.apple.com"), QStringLiteral("http://www.microsoft.com")};
    if (region == QStringLiteral("JP"))
        return {QStringLiteral("http://www.yahoo.co.jp"),
                QStringLiteral("http://www.rakuten.co.jp"), QStringLiteral("http://www.nhk.or.jp"),
                QStringLiteral("http://www.google.com"), QStringLiteral("http://www.apple.com")};
    return {QStringLiteral("http://www.google.com"), QStringLiteral("http://www.apple.com"),
            QStringLiteral("http://www.microsoft.com"), QStringLiteral("http://www.amazon.com"),
            QStringLiteral("http://www.wikipedia.org")};
}

bool SpeedTestByOokla::parseServerList(const QByteArray &bytes, bool cached)
{
    const SpeedTestXml::ServerList list = SpeedTestXml::parseServerList(bytes, regionDefaults());
    switch (list.status) {
    case SpeedTestXml::Status::NotWellFormed:
        Console::print(QStringLiteral("invalid character"));
        return false;
    case SpeedTestXml::Status::NothingFound:
        Console::print(QStringLiteral("something is wrong, no server list"));
        return false;
    case SpeedTestXml::Status::Ok:
        break;
    }
    QMutexLocker lock(&m_tablesMutex);
    QHash<QString, ServerInfo> &table = cached ? m_serverlistCache : m_serverlist;
    for (const ServerInfo &server : list.servers)
        table.insert(server.id, server);
    return !list.servers.isEmpty();
}

bool SpeedTestByOokla::parseConfig(const QByteArray &bytes, bool cached)
{
    const SpeedTestXml::Config config = SpeedTestXml::parseConfig(bytes);
    if (config.status == SpeedTestXml::Status::NotWellFormed)
        Console::print(QStringLiteral("invalid character"));
    if (config.status != SpeedTestXml::Status::Ok) {
        Console::print(QStringLiteral("something is wrong, no server config"));
        return false;
    }
    if (!config.client)
        return false;
    const Location &client = *config.client;
    const qint64 now = nowMs();
    {
        QMutexLocker lock(&m_tablesMutex);
        (cached ? m_clientCacheLocation : m_clientLocation) = client;
        if (!cached)
            m_clientLocationMs = now;
    }
    if (cached)
        Q_EMIT speedTestDidLoadCachedClientInfo(client.client_ip);
    else
        Q_EMIT speedTestDidReceiveClientInfo(client.client_ip, client.isp);
    return true;
}

void SpeedTestByOokla::chooseBestServers()
{
    bool chosenNow = false;
    {
        QMutexLocker lock(&m_tablesMutex);
        const bool noneBefore = m_bestSpeedTestServers.isEmpty();
        chooseBestServersLocked();
        chosenNow = noneBefore && !m_bestSpeedTestServers.isEmpty();
    }
    if (chosenNow)
        Q_EMIT speedTestDidChooseServers();
}

void SpeedTestByOokla::chooseBestServersLocked()
{
    const Location *position = m_clientLocation.isKnown() ? &m_clientLocation
        : m_clientCacheLocation.isKnown()                 ? &m_clientCacheLocation
                                                          : nullptr;
    if (position) {
        const QHash<QString, ServerInfo> &source =
            !m_serverlist.isEmpty() ? m_serverlist : m_serverlistCache;
        if (!source.isEmpty())
            m_bestSpeedTestServers = pickServersByDistance(source, *position);
        return;
    }
    if (!m_environment.region)
        return;
    const QHash<QString, ServerInfo> &source =
        !m_serverlistCache.isEmpty() ? m_serverlistCache : m_serverlist;
    for (const ServerInfo &server : source) {
        if (m_bestSpeedTestServers.size() >= kChosenWithoutPosition)
            break;
        const bool chosen =
            std::any_of(m_bestSpeedTestServers.begin(), m_bestSpeedTestServers.end(),
                        [&server](const ServerInfo &other) { return other.id == server.id; });
        if (server.cc == *m_environment.region && !chosen)
            m_bestSpeedTestServers.append(server);
    }
}

QList<ServerInfo> SpeedTestByOokla::pickServersByDistance(const QHash<QString, ServerInfo> &table,
                                                          const Location &position)
{
    struct Candidate
    {
        double distance;
        const ServerInfo *server;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(size_t(table.size()));
    for (const ServerInfo &server : table) {
        // A server whose position did not read cannot be near or far.
        if (server.lat > kUnknownCoordinate && server.lon > kUnknownCoordinate)
            candidates.push_back({position.distanceTo(server.lat, server.lon), &server});
    }
    // Ties by id, so that a choice does not depend on the table's order.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return a.distance != b.distance ? a.distance < b.distance : a.server->id < b.server->id;
    });
    QList<ServerInfo> chosen;
    for (size_t i = 0; i < std::min<size_t>(2, candidates.size()); ++i)
        chosen.append(*candidates[i].server);
    return chosen;
}

// ---- phases ---------------------------------------------------------------------------------

void SpeedTestByOokla::startPingPhase()
{
    if (bestSpeedTestServers().isEmpty()) {
        Q_EMIT speedTestDidFailPing();
        return;
    }
    m_speedTestPhase = Phase::Ping;
    m_pingResults.clear();
    ++m_pingRound;
    m_speedTestSession.cancelAll();
    startPingers();
    Q_EMIT speedTestDidStartPing();
    // Precise: Qt lets a coarse timer of seconds end up to 5 % early or late.
    QTimer::singleShot(kPingPhaseMs, Qt::PreciseTimer, this, &SpeedTestByOokla::finishPingPhase);
}

void SpeedTestByOokla::startPingers()
{
    const auto hostOf = [](const QString &text) {
        const std::optional<QUrl> url = urlOf(text);
        return url ? url->host() : QString();
    };
    for (const ServerInfo &server : bestSpeedTestServers()) {
        if (!hostOf(server.pingurl).isEmpty()) {
            m_pingers.push_back(
                std::make_unique<SimplePinger>(server.hostname, m_environment.makeIcmpClient));
            break;
        }
    }
    for (const QString &site : pingSiteList())
        m_pingers.push_back(
            std::make_unique<SimplePinger>(hostOf(site), m_environment.makeIcmpClient));
    m_pingersFailed = 0;
    for (const auto &pinger : m_pingers) {
        pinger->setDelegate(this);
        pinger->start();
    }
}

void SpeedTestByOokla::didFailToStart(SimplePinger *)
{
    if (++m_pingersFailed == m_pingers.size())
        startHttpLatency();
}

void SpeedTestByOokla::startHttpLatency()
{
    const QList<ServerInfo> servers = bestSpeedTestServers();
    if (servers.isEmpty())
        return;
    const QUrl url(QStringLiteral("http://%1/speedtest/latency.txt").arg(servers.first().hostname));
    if (!url.isValid() || url.host().isEmpty())
        return;
    Console::print(QStringLiteral("No pinger could start: timing HTTP requests to ") + url.host()
                   + QStringLiteral(" instead"));
    requestHttpLatency(url, m_pingRound, kHttpLatencyRequests);
}

void SpeedTestByOokla::requestHttpLatency(const QUrl &url, int round, int requestsLeft)
{
    QElapsedTimer timer;
    timer.start();
    m_speedTestSession.fetch(
        url, kMaxLatencyBytes,
        [this, url, round, requestsLeft, timer](const NetworkSession::Reply &reply) {
            const int latencyMs = int(timer.elapsed());
            QMetaObject::invokeMethod(
                this,
                [this, url, round, requestsLeft, latencyMs, ok = !reply.error] {
                    if (round != m_pingRound)
                        return; // the phase it was asked for has ended
                    if (ok) {
                        Console::print(QStringLiteral("HTTP latency: ") + url.host()
                                       + QStringLiteral(" , latency : ")
                                       + QString::number(latencyMs) + QStringLiteral(" ms"));
                        m_pingResults.append(latencyMs);
                    }
                    if (requestsLeft > 1)
                        requestHttpLatency(url, round, requestsLeft - 1);
                },
                Qt::QueuedConnection);
        },
        kPingPhaseMs, kPingPhaseMs);
}

void SpeedTestByOokla::didReportLatency(SimplePinger *pinger, int latencyMs)
{
    Console::print(QStringLiteral("SimplePingerDelegate didReportLatency: ") + pinger->hostName()
                   + QStringLiteral(" , latency : ") + QString::number(latencyMs)
                   + QStringLiteral(" ms"));
    m_pingResults.append(latencyMs);
}

void SpeedTestByOokla::finishPingPhase()
{
    ++m_pingRound;
    for (const auto &pinger : m_pingers)
        pinger->stop();
    m_pingers.clear();
    if (m_pingResults.isEmpty()) {
        Q_EMIT speedTestDidFailPing();
        return;
    }
    const int best = *std::min_element(m_pingResults.begin(), m_pingResults.end());
    Q_EMIT speedTestDidFinishPing(best);
}

void SpeedTestByOokla::startDownloadPhase()
{
    const QList<ServerInfo> servers = bestSpeedTestServers();
    if (servers.isEmpty()) {
        Q_EMIT speedTestDidFailDownload();
        return;
    }
    m_speedTestPhase = Phase::Download;
    resetCounter(m_download);
    m_speedTestSession.cancelAll();
    QStringList addresses;
    for (const ServerInfo &server : servers) {
        for (int round = 0; round < kDownloadRoundsPerServer; ++round) {
            const int size = downloadPath.at(
                int(QRandomGenerator::global()->bounded(qsizetype(downloadPath.size()))));
            addresses.append(QStringLiteral("http://%1/speedtest/random%2x%2.jpg")
                                 .arg(server.hostname)
                                 .arg(size));
            addresses.append(server.downloadurl);
        }
    }
    // Before the transfers: a quick peer's bytes could otherwise be counted, and told, first.
    Q_EMIT speedTestDidStartDownload();
    for (const QString &address : addresses) {
        if (const std::optional<QUrl> url = urlOf(address))
            m_speedTestSession.download(*url, kTransferTimeoutMs,
                                        [this](qint64 bytes) { countDownloadedBytes(bytes); });
    }
    QTimer::singleShot(kTransferPhaseMs, Qt::PreciseTimer, this,
                       &SpeedTestByOokla::finishDownloadPhase);
}

void SpeedTestByOokla::finishDownloadPhase()
{
    finishTransferPhase(m_download, &SpeedTestByOokla::speedTestDidFinishDownload);
}

void SpeedTestByOokla::startUploadPhase()
{
    const QList<ServerInfo> servers = bestSpeedTestServers();
    if (servers.isEmpty()) {
        Q_EMIT speedTestDidFailUpload();
        return;
    }
    m_speedTestPhase = Phase::Upload;
    resetCounter(m_upload);
    m_speedTestSession.cancelAll();
    QStringList addresses;
    for (const ServerInfo &server : servers) {
        if (!server.uploadurl.isEmpty())
            addresses.append(QList<QString>(kUploadsPerServer, server.uploadurl));
    }
    // Shared by every transfer that sends them; no memory is filled or copied.
    QList<QByteArray> payloads;
    for (qint64 size : uploadPayloadSizes)
        payloads.append(ZeroBytes::view(size));
    // Before the transfers: the kernel acknowledges sent bytes at once, with no help from this
    // thread, so updates could otherwise come first.
    Q_EMIT speedTestDidStartUpload();
    for (const QString &address : addresses) {
        const std::optional<QUrl> url = urlOf(address);
        if (!url)
            continue;
        const QByteArray &payload =
            payloads.at(int(QRandomGenerator::global()->bounded(qsizetype(payloads.size()))));
        m_speedTestSession.upload(*url, payload, kTransferTimeoutMs,
                                  [this](qint64 bytes) { countUploadedBytes(bytes); });
    }
    QTimer::singleShot(kTransferPhaseMs, Qt::PreciseTimer, this,
                       &SpeedTestByOokla::finishUploadPhase);
}

void SpeedTestByOokla::finishUploadPhase()
{
    finishTransferPhase(m_upload, &SpeedTestByOokla::speedTestDidFinishUpload);
}

void SpeedTestByOokla::finishTransferPhase(TransferCounter &counter, SpeedSignal result)
{
    {
        // The phase ends in the same hold of the lock in which every update tests it: from here
        // on none starts, and the result waits for those already under way.
        QMutexLocker lock(&m_countersMutex);
        m_speedTestPhase = Phase::Idle;
        m_pendingResults.append([this, result, speed = counter.speed] {
            Q_EMIT(this->*result)(speed);
        });
        if (m_updatesInFlight == 0)
            postResults();
    }
    m_speedTestSession.cancelAll();
}

void SpeedTestByOokla::postResults()
{
    // Queued even when no update is under way: the updates already queued to receivers on the
    // main thread then reach them before the result does.
    for (std::function<void()> &result : m_pendingResults)
        QMetaObject::invokeMethod(this, std::move(result), Qt::QueuedConnection);
    m_pendingResults.clear();
}

void SpeedTestByOokla::resetCounter(TransferCounter &counter)
{
    QMutexLocker lock(&m_countersMutex);
    counter.startTime.start();
    counter.total = 0;
    counter.speed = 0;
}

void SpeedTestByOokla::count(TransferCounter &counter, Phase phase, qint64 bytes,
                             SpeedSignal update)
{
    double speed = 0;
    {
        QMutexLocker lock(&m_countersMutex);
        if (m_speedTestPhase != phase)
            return;
        counter.total += bytes;
        const double elapsed = double(counter.startTime.nsecsElapsed()) / 1e9;
        if (elapsed <= 0)
            return;
        // The average over the phase so far.
        counter.speed = double(counter.total) / elapsed;
        speed = counter.speed;
        ++m_updatesInFlight;
    }
    // Without the lock: a receiver may read the totals, and the phase may end meanwhile (its
    // result then waits for this update).
    Q_EMIT(this->*update)(speed);
    QMutexLocker lock(&m_countersMutex);
    if (--m_updatesInFlight == 0)
        postResults();
}

void SpeedTestByOokla::countDownloadedBytes(qint64 bytes)
{
    count(m_download, Phase::Download, bytes, &SpeedTestByOokla::speedTestDidUpdateDownload);
}

void SpeedTestByOokla::countUploadedBytes(qint64 bytes)
{
    count(m_upload, Phase::Upload, bytes, &SpeedTestByOokla::speedTestDidUpdateUpload);
}

} // namespace Linkpace
