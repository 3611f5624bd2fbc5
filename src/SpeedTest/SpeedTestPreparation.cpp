// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's preparation: the cached and fresh server lists and client configuration, and the
// servers chosen from them.
#include "SpeedTestByOokla.h"

#include "Platform/Console.h"
#include "Platform/Endpoints.h"
#include "SpeedTestXml.h"

#include <QFile>
#include <QSaveFile>
#include <QUrlQuery>

#include <algorithm>

namespace Linkpace {

namespace {

// Replies larger than these are refused: real lists are a few hundred kilobytes.
constexpr qint64 kMaxServerListBytes = 16 * 1024 * 1024;
constexpr qint64 kMaxConfigBytes = 1024 * 1024;
// A list or configuration request fails after this long without data, as a default session's.
constexpr int kRequestTimeoutMs = 60000;
constexpr int kChosenWithoutPosition = 3;
// Servers kept of one list (the nearest, see SpeedTestXml::Keep): two are chosen of them.
constexpr qsizetype kMaxServersPerList = 1000;
// Servers a table holds: each reply adds to it, and a stranger's lists, new at every look, would
// grow it for as long as none is chosen.
constexpr qsizetype kMaxTableServers = 4 * (kMaxServersPerList + kChosenWithoutPosition);

const QString kWentWrong = QStringLiteral("Ooops! Something went wrong: ");

} // namespace

void SpeedTestByOokla::prepare()
{
    // Taken here rather than on the pool thread, so two quick calls cannot both load the cache.
    Phase idle = Phase::Idle;
    if (m_speedTestPhase.compare_exchange_strong(idle, Phase::LoadingCache)) {
        background(Dispatch::Priority::Utility, [this] {
            loadCachedReplies(m_serverListFolder,
                              [this](const QByteArray &bytes) { parseServerList(bytes, true); });
            loadCachedReplies(m_serverConfigFolder,
                              [this](const QByteArray &bytes) { parseConfig(bytes, true); });
            // A phase started meanwhile keeps its value, or it would stop counting bytes.
            Phase loading = Phase::LoadingCache;
            m_speedTestPhase.compare_exchange_strong(loading, Phase::Idle);
        });
    }
    background(Dispatch::Priority::Default, [this] {
        beginLookPart();
        startLocationUpdates();
        if (m_speedtestConfigUrl) {
            fetchForLook(*m_speedtestConfigUrl, kMaxConfigBytes,
                         [this](const NetworkSession::Reply &reply) { handleConfigReply(reply); });
        }
        fetchServerLists();
        chooseBestServers();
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

void SpeedTestByOokla::loadCachedReplies(const QString &folder,
                                         const std::function<void(const QByteArray &)> &parse)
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
        parse(file.readAll());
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
    m_getServerInfoSession.fetch(url, maxBytes, std::move(handler), kRequestTimeoutMs,
                                 m_environment.requestDeadlineMs);
}

void SpeedTestByOokla::fetchForLook(const QUrl &url, qint64 maxBytes,
                                    NetworkSession::Completion handler)
{
    // The maker's list carries the position of the moment: the same list all the same.
    const QUrl endpoint = url.adjusted(QUrl::RemoveQuery);
    {
        QMutexLocker lock(&m_tablesMutex);
        // Asked again, it would only queue behind the slow peer: the look waits for the reply
        // under way, which chooses as it comes.
        if (m_lookRequests.contains(endpoint))
            return;
        m_lookRequests.insert(endpoint);
        ++m_lookParts;
    }
    fetchReply(url, maxBytes,
               [this, endpoint, handler = std::move(handler)](const NetworkSession::Reply &reply) {
                   // Before the handler: whoever hears of the look's end may ask again at once.
                   {
                       QMutexLocker lock(&m_tablesMutex);
                       m_lookRequests.remove(endpoint);
                   }
                   handler(reply);
                   endLookPart();
               });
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
                query.addQueryItem(QStringLiteral("lat"),
                                   SpeedTestXml::coordinateText(position.lat));
                query.addQueryItem(QStringLiteral("lon"),
                                   SpeedTestXml::coordinateText(position.lon));
            }
            url->setQuery(query);
        }
        const QUrl requested = *url;
        fetchForLook(requested, kMaxServerListBytes,
                     [this, requested](const NetworkSession::Reply &reply) {
                         handleServerListReply(reply, requested);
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
    const QList<ServerInfo> kept =
        reply.error ? QList<ServerInfo>() : parseServerList(reply.data, false);
    chooseBestServers();
    Q_EMIT speedTestDidLoadServerList();
    // A reply that gave no server would replace a good copy with nothing. What was not kept
    // would be read back at every start only to be dropped again.
    if (!kept.isEmpty())
        writeCache(m_serverListFolder, url.fileName(), SpeedTestXml::serverListDocument(kept));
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

QList<ServerInfo> SpeedTestByOokla::parseServerList(const QByteArray &bytes, bool cached)
{
    SpeedTestXml::Keep keep;
    keep.nearest = kMaxServersPerList;
    keep.region = m_environment.region;
    keep.ofRegion = kChosenWithoutPosition;
    {
        // The position the servers are chosen by, as far as it is known by now.
        QMutexLocker lock(&m_tablesMutex);
        if (m_clientLocation.isKnown())
            keep.position = m_clientLocation;
        else if (m_clientCacheLocation.isKnown())
            keep.position = m_clientCacheLocation;
    }
    const SpeedTestXml::ServerList list =
        SpeedTestXml::parseServerList(bytes, regionDefaults(), keep);
    switch (list.status) {
    case SpeedTestXml::Status::NotWellFormed:
        Console::print(QStringLiteral("invalid character"));
        return {};
    case SpeedTestXml::Status::NothingFound:
        Console::print(QStringLiteral("something is wrong, no server list"));
        return {};
    case SpeedTestXml::Status::Ok:
        break;
    }
    QMutexLocker lock(&m_tablesMutex);
    QHash<QString, ServerInfo> &table = cached ? m_serverlistCache : m_serverlist;
    if (table.size() + list.servers.size() > kMaxTableServers)
        table.clear();
    for (const ServerInfo &server : list.servers)
        table.insert(server.id, server);
    return list.servers;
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

} // namespace Linkpace
