#pragma once

#include "Platform/Dispatch.h"
#include "Util/Location.h"
#include "Util/NetworkSession.h"
#include "Util/ServerInfo.h"
#include "Util/SimplePinger.h"
#include "Util/SpeedTestByOoklaDelegate.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWaitCondition>

#include <atomic>
#include <concepts>
#include <memory>
#include <optional>
#include <vector>

namespace Linkpace {

class UserDefaults;

// The speed-test engine: prepares by loading the cached server lists and client configuration
// and fetching fresh ones, chooses the servers, and on request runs one of three phases against
// them (ping, download, upload), each ending by itself. The phases are not chained: the observer
// starts the next. Phase starts are called on the main thread.
class SpeedTestByOokla final : public QObject, public SimplePingerDelegate
{
    Q_OBJECT

public:
    enum Phase : int { Idle = -1, LoadingCache = 77, Ping = 0, Download = 1, Upload = 2 };

    // What the engine takes from its surroundings; standard() is the application's.
    struct Environment
    {
        QDir home; // holds the "serverList" and "serverConfig" folders
        std::optional<QString> region; // the locale's country code, absent when it has none
        UserDefaults *settings = nullptr; // the Endpoints group
        SimplePinger::ClientFactory makeIcmpClient;

        static Environment standard();
    };

    static SpeedTestByOokla &shared();

    SpeedTestByOokla();
    explicit SpeedTestByOokla(Environment environment);
    ~SpeedTestByOokla() override;

    static const QString pingUnit;
    static const QString dataUnit;
    static const QList<int> downloadPath;
    static const QList<qint64> uploadPayloadSizes;
    // How long each phase runs before it reports its result.
    static constexpr int kPingPhaseMs = 2000;
    static constexpr int kTransferPhaseMs = 8500;

    // The observer is held weakly: it is dropped when the object is destroyed.
    template<typename T>
    requires std::derived_from<T, QObject> && std::derived_from<T, SpeedTestByOoklaDelegate>
    void setDelegate(T *delegate)
    {
        setDelegate(static_cast<QObject *>(delegate),
                    static_cast<SpeedTestByOoklaDelegate *>(delegate));
    }
    void clearDelegate() { setDelegate(nullptr, nullptr); }

    int speedTestPhase() const { return m_speedTestPhase.load(); }
    QList<ServerInfo> bestSpeedTestServers() const;
    QHash<QString, ServerInfo> serverlist() const;
    QHash<QString, ServerInfo> serverlistCache() const;
    Location clientLocation() const;
    Location clientCacheLocation() const;
    QList<std::optional<QUrl>> speedtestServerUrls() const { return m_speedtestServerUrls; }
    std::optional<QUrl> speedtestConfigUrl() const { return m_speedtestConfigUrl; }
    QString serverListFolder() const { return m_serverListFolder; }
    QString serverConfigFolder() const { return m_serverConfigFolder; }
    QList<int> pingResults() const { return m_pingResults; }
    // Bytes counted by the latest download and upload phases.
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

    void didReportLatency(SimplePinger *pinger, int latencyMs) override;

private:
    // True when the bytes parsed into something usable.
    using Parser = bool (SpeedTestByOokla::*)(const QByteArray &bytes, bool cached);

    void setDelegate(QObject *object, SpeedTestByOoklaDelegate *delegate);
    // Calls the observer, if one is set, outside the lock.
    template<typename Call> void tellDelegate(Call call);

    void startPingers();
    void finishPingPhase();
    void finishDownloadPhase();
    void finishUploadPhase();
    struct TransferCounter
    {
        QElapsedTimer startTime;
        qint64 total = 0;
        double speed = 0; // bytes per second so far
    };
    void resetCounter(TransferCounter &counter);
    // Adds bytes of `phase` and tells the observer the new speed through `update`; nothing when
    // the phase is another or no time has passed yet.
    using Update = void (SpeedTestByOoklaDelegate::*)(double speed, const QString &unit);
    void count(TransferCounter &counter, Phase phase, qint64 bytes, Update update);
    // Ends a download or upload phase; the last speed.
    double finishTransferPhase(TransferCounter &counter);
    void countDownloadedBytes(qint64 bytes);
    void countUploadedBytes(qint64 bytes);

    void loadCachedReplies(const QString &folder, Parser parser);
    void startLocationUpdates();
    void requestConfig(NetworkSession::Completion handler);
    void fetchServerLists();
    void handleServerListReply(const NetworkSession::Reply &reply, const QUrl &url);
    void handleConfigReply(const NetworkSession::Reply &reply);
    void handleConfigRefreshReply(const NetworkSession::Reply &reply);
    bool parseServerList(const QByteArray &bytes, bool cached);
    bool parseConfig(const QByteArray &bytes, bool cached);
    void chooseBestServers();
    void writeCache(const QString &folder, const QString &fileName, const QByteArray &data);
    // Runs work on the thread pool; the destructor waits for it.
    void background(Dispatch::Priority priority, std::function<void()> work);

    const Environment m_environment;
    // Recursive: an observer may start the next phase from within a call.
    mutable QRecursiveMutex m_delegateMutex;
    QPointer<QObject> m_delegateObject;
    SpeedTestByOoklaDelegate *m_delegate = nullptr;

    std::atomic<int> m_speedTestPhase {Idle};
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
    QList<ServerInfo> m_bestSpeedTestServers;

    NetworkSession m_getServerInfoSession;
    NetworkSession m_speedTestSession;

    // Main thread only.
    std::vector<std::unique_ptr<SimplePinger>> m_pingers;
    QList<int> m_pingResults;

    // Reset on the main thread at a phase start, counted on the transfer session's thread.
    // Recursive: the updates are told under it, and an observer may read the totals then.
    mutable QRecursiveMutex m_countersMutex;
    TransferCounter m_download;
    TransferCounter m_upload;

    QMutex m_backgroundMutex;
    QWaitCondition m_backgroundDone;
    int m_backgroundJobs = 0;
};

} // namespace Linkpace
