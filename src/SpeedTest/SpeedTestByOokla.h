// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Http/NetworkSession.h"
#include "Location.h"
#include "Platform/Dispatch.h"
#include "ServerInfo.h"
#include "SimplePinger.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QUrl>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Linkpace {

class UserDefaults;

// The speed-test engine: prepares by loading the cached server lists and client configuration
// and fetching fresh ones, chooses the servers, and on request runs one of three phases against
// them (ping, download, upload), each ending by itself. The phases are not chained: an observer
// starts the next. Phase starts are called on the main thread.
//
// The engine may be shared: every receiver gets every signal. A receiver connected with a context
// object gets a signal on that object's thread; one connected directly runs on the thread named
// at the signal and must not block it (the updates come for every chunk).
class SpeedTestByOokla final : public QObject
{
    Q_OBJECT

public:
    enum class Phase : int { Idle = -1, LoadingCache = 77, Ping = 0, Download = 1, Upload = 2 };
    Q_ENUM(Phase)

    static constexpr int kRequestDeadlineMs = 120000;

    // What the engine takes from its surroundings; standard() is the application's.
    struct Environment
    {
        QDir home; // holds the "serverList" and "serverConfig" folders
        std::optional<QString> region; // the locale's country code, absent when it has none
        UserDefaults *settings = nullptr; // the Endpoints group
        SimplePinger::ClientFactory makeIcmpClient;
        // Milliseconds on a steady clock; empty: the system's. A test passes its own.
        std::function<qint64()> clock;
        // The longest a list or configuration request may take, however its data trickles in.
        int requestDeadlineMs = kRequestDeadlineMs;
        // How long the phases run; a test may shorten them.
        int pingPhaseMs = kPingPhaseMs;
        int transferPhaseMs = kTransferPhaseMs;

        static Environment standard();
    };

    static SpeedTestByOokla &shared();

    SpeedTestByOokla();
    explicit SpeedTestByOokla(Environment environment);
    ~SpeedTestByOokla() override;

    static const QList<int> downloadPath;
    static const QList<qint64> uploadPayloadSizes;
    // How long each phase runs before it reports its result (the ping phase, up to twice as long
    // when HTTP requests stand in for the echoes).
    static constexpr int kPingPhaseMs = 2000;
    static constexpr int kTransferPhaseMs = 8500;

    Phase speedTestPhase() const { return m_speedTestPhase.load(); }
    QList<ServerInfo> bestSpeedTestServers() const;
    QHash<QString, ServerInfo> serverlist() const;
    QHash<QString, ServerInfo> serverlistCache() const;
    Location clientLocation() const;
    Location clientCacheLocation() const;
    // A fresh client configuration younger than this need not be asked for again.
    static constexpr qint64 kClientInfoFreshMs = 60000;
    // The latest fresh configuration's client while it is under kClientInfoFreshMs old.
    std::optional<Location> freshClientLocation() const;
    QList<std::optional<QUrl>> speedtestServerUrls() const { return m_speedtestServerUrls; }
    std::optional<QUrl> speedtestConfigUrl() const { return m_speedtestConfigUrl; }
    QString serverListFolder() const { return m_serverListFolder; }
    QString serverConfigFolder() const { return m_serverConfigFolder; }
    QList<int> pingResults() const { return m_pingResults; }
    // Bytes counted by the latest download and upload phases. A receiver of an update may read
    // them from within it, and sees the count that the update tells of.
    qint64 totalDownloadedData() const;
    qint64 totalUploadedData() const;

    void prepare();
    void fetchClientConfig();
    void startPingPhase();
    void startDownloadPhase();
    void startUploadPhase();

    // The nearest two servers of the table to a known position, nearest first.
    static QList<ServerInfo> pickServersByDistance(const QHash<QString, ServerInfo> &table,
                                                   const Location &position);
    // The hosts' sites the ping phase pings besides the first chosen server.
    QStringList pingSiteList() const;
    // The fields a new server takes from the region (and the Endpoints settings).
    ServerInfo regionDefaults() const;

Q_SIGNALS:
    // On the list session's thread: a fresh server-list reply was handled (once per reply) and
    // the servers chosen again.
    void speedTestDidLoadServerList();
    // On the list session's thread: a fresh client configuration was read.
    void speedTestDidReceiveClientInfo(const QString &address, const QString &provider);
    // On the cache load's pool thread: the cached client configuration was read.
    void speedTestDidLoadCachedClientInfo(const QString &address);
    // On the thread that chose (the list session's, or a pool thread): servers are chosen where
    // none were, whichever reply brought what they were chosen from.
    void speedTestDidChooseServers();
    // On the list session's thread or a pool thread: every request of the looks under way has
    // ended, or none could be made, and no server is chosen.
    void speedTestDidFailToFindServers();
    // On the main thread.
    void speedTestDidStartPing();
    // On the main thread: the shortest round trip of the phase (HTTP requests to the first chosen
    // server when no pinger could start or no echo came back; then up to a phase's length late).
    void speedTestDidFinishPing(int latencyMs);
    // On the main thread: no servers chosen, or no round trip in the phase.
    void speedTestDidFailPing();
    // On the main thread, before any update of the phase.
    void speedTestDidStartDownload();
    // On the transfer session's thread, for every received chunk: the average so far. None comes
    // after the phase's result.
    void speedTestDidUpdateDownload(double bytesPerSecond);
    // On the main thread, queued behind the updates already queued there: the last average.
    void speedTestDidFinishDownload(double bytesPerSecond);
    // On the main thread: no servers chosen.
    void speedTestDidFailDownload();
    // On the main thread, before any update of the phase.
    void speedTestDidStartUpload();
    // On the transfer session's thread, for every acknowledged batch of body bytes: the average
    // so far. None comes after the phase's result.
    void speedTestDidUpdateUpload(double bytesPerSecond);
    // On the main thread, queued behind the updates already queued there: the last average.
    void speedTestDidFinishUpload(double bytesPerSecond);
    // On the main thread: no servers chosen.
    void speedTestDidFailUpload();

private:
    void startPingers();
    // A pinger's reports, on the main thread.
    void didReportLatency(SimplePinger *pinger, int latencyMs);
    void didFailToStart();
    // Where no echo can be had, the server's latency file timed over HTTP stands in.
    void startHttpLatency(const QString &why);
    void requestHttpLatency(const QUrl &url, int round, int requestsLeft);
    void finishPingPhase();
    // Tells the ping phase's result; later round trips are not counted.
    void reportPing();
    void finishDownloadPhase();
    void finishUploadPhase();
    struct TransferCounter
    {
        QElapsedTimer startTime;
        qint64 total = 0;
        double speed = 0; // bytes per second so far
    };
    void resetCounter(TransferCounter &counter);
    // Aborts the transfers under way; none of them is started again. Returns the new round.
    int cancelTransfers();
    // Asks for one transfer that tells `ended`; false when its address forms no URL.
    using TransferStart = std::function<bool(NetworkSession::Ended ended)>;
    // Starts a transfer with `start` and, each time one ends while `round` runs, another.
    void keepTransferGoing(int round, std::shared_ptr<const TransferStart> start, int emptyEndings);
    using SpeedSignal = void (SpeedTestByOokla::*)(double bytesPerSecond);
    // Adds bytes of `phase` and emits the new speed through `update`; nothing when the phase is
    // another or no time has passed yet.
    void count(TransferCounter &counter, Phase phase, qint64 bytes, SpeedSignal update);
    // Ends a download or upload phase and emits its last speed through `result`, once the updates
    // being emitted are out.
    void finishTransferPhase(TransferCounter &counter, SpeedSignal result);
    // Queues the waiting results on the main thread; under m_countersMutex.
    void postResults();
    void countDownloadedBytes(qint64 bytes);
    void countUploadedBytes(qint64 bytes);

    // Hands every file of the folder to `parse`.
    void loadCachedReplies(const QString &folder,
                           const std::function<void(const QByteArray &)> &parse);
    void startLocationUpdates();
    void requestConfig(NetworkSession::Completion handler);
    void fetchServerLists();
    void fetchReply(const QUrl &url, qint64 maxBytes, NetworkSession::Completion handler);
    // A list or configuration request of a look, a part of it until its handler has run; none
    // when the same is under way for an earlier look, whose reply this look waits for.
    void fetchForLook(const QUrl &url, qint64 maxBytes, NetworkSession::Completion handler);
    void handleServerListReply(const NetworkSession::Reply &reply, const QUrl &url);
    void handleConfigReply(const NetworkSession::Reply &reply);
    void handleConfigRefreshReply(const NetworkSession::Reply &reply);
    // The servers kept of a list (see SpeedTestXml::Keep), added to the fresh or cached table;
    // none when it holds no usable server.
    QList<ServerInfo> parseServerList(const QByteArray &bytes, bool cached);
    // True when the bytes held a client.
    bool parseConfig(const QByteArray &bytes, bool cached);
    void chooseBestServers();
    // Under m_tablesMutex.
    void chooseBestServersLocked();
    // A request of a look goes out, or its reply has been handled. The fetch sequence holds a
    // part of its own while it asks, so that no quick reply ends the look before the rest is asked.
    void beginLookPart();
    void endLookPart();
    void writeCache(const QString &folder, const QString &fileName, const QByteArray &data);
    qint64 nowMs() const;
    // Runs work on the thread pool; the destructor waits for it.
    void background(Dispatch::Priority priority, std::function<void()> work);

    const Environment m_environment;

    std::atomic<Phase> m_speedTestPhase {Phase::Idle};
    const QList<std::optional<QUrl>> m_speedtestServerUrls;
    const std::optional<QUrl> m_speedtestConfigUrl;
    const QString m_serverListFolder;
    const QString m_serverConfigFolder;

    // Guards the tables, the positions and the chosen servers: the cache load, the fetch
    // sequence and the replies touch them from three threads.
    mutable QMutex m_tablesMutex;
    QHash<QString, ServerInfo> m_serverlist;
    QHash<QString, ServerInfo> m_serverlistCache;
    Location m_clientLocation;
    Location m_clientCacheLocation;
    std::optional<qint64> m_clientLocationMs; // when the fresh configuration was read
    QList<ServerInfo> m_bestSpeedTestServers;
    int m_lookParts = 0; // requests of the looks under way, and their fetch sequences
    QSet<QUrl> m_lookRequests; // the looks' requests under way, by address without query

    NetworkSession m_getServerInfoSession;
    NetworkSession m_speedTestSession;

    // Main thread only.
    std::vector<std::unique_ptr<SimplePinger>> m_pingers;
    std::size_t m_pingersFailed = 0;
    QList<int> m_pingResults;
    int m_pingRound = 0; // tells a late HTTP latency from the current phase's
    enum class HttpLatency { NotAsked, UnderWay, Done };
    HttpLatency m_httpLatency = HttpLatency::NotAsked;
    bool m_pingTimeUp = false; // the phase's end waits for the HTTP latency

    // Reset on the main thread at a phase start, counted on the transfer session's thread.
    // Never held while a signal is emitted.
    mutable QMutex m_countersMutex;
    TransferCounter m_download;
    TransferCounter m_upload;
    int m_transferRound = 0; // tells the running phase's transfers from earlier ones
    // Updates being emitted, counted with the phase test that let them through; a phase's result
    // waits in m_pendingResults until they are out.
    int m_updatesInFlight = 0;
    QList<std::function<void()>> m_pendingResults;

    QMutex m_backgroundMutex;
    QWaitCondition m_backgroundDone;
    int m_backgroundJobs = 0;
};

} // namespace Linkpace
