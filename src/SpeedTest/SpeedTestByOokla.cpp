// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's surroundings, its life and the state it shows. Its preparation and its phases
// are in SpeedTestPreparation.cpp, SpeedTestLatency.cpp and SpeedTestTransfers.cpp.
#include "SpeedTestByOokla.h"

#include "Platform/AppIdentity.h"
#include "Platform/Endpoints.h"
#include "Platform/UserDefaults.h"

#include <QLocale>

#include <chrono>

namespace Linkpace {

namespace {

// The three list addresses in this order; each one may be absent.
QList<std::optional<QUrl>> serverListUrls(const Endpoints &endpoints)
{
    return {endpoints.url(Endpoints::SpeedtestServersUrl),
            endpoints.url(Endpoints::SpeedtestServersStaticUrl),
            endpoints.url(Endpoints::MakerServerListUrl)};
}

// Only differences of this value mean anything, since the steady clock's epoch is arbitrary.
qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

SpeedTestByOokla::Environment SpeedTestByOokla::Environment::standard()
{
    Environment environment;
    // The cached replies live in the application's own cache folder, not loose in the home.
    environment.home = QDir(applicationCacheFolder());
    const QLocale::Territory territory = QLocale::system().territory();
    // A system locale without a territory leaves the region absent.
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

// m_environment is declared first, so it is set before the members that read it. Its settings must
// not be null, because Endpoints dereferences them.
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
    // Waits for every job of background(), since each one captures this.
    QMutexLocker lock(&m_backgroundMutex);
    while (m_backgroundJobs > 0)
        m_backgroundDone.wait(&m_backgroundMutex);
}

void SpeedTestByOokla::background(Dispatch::Priority priority, std::function<void()> work)
{
    {
        QMutexLocker lock(&m_backgroundMutex);
        // The count goes up before the job is queued, so the destructor cannot see 0 while the job
        // is still waiting to run.
        ++m_backgroundJobs;
    }
    Dispatch::globalAsync(priority, [this, work = std::move(work)] {
        work();
        QMutexLocker lock(&m_backgroundMutex);
        // The job that brings the count back to 0 wakes the destructor's wait.
        if (--m_backgroundJobs == 0)
            m_backgroundDone.wakeAll();
    });
}

QList<ServerInfo> SpeedTestByOokla::bestSpeedTestServers() const
{
    // The getters return copies under the lock, so a caller never holds a table that another
    // thread is changing.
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
    // A test's clock takes precedence over the system's steady clock.
    return m_environment.clock ? m_environment.clock() : steadyMs();
}

std::optional<Location> SpeedTestByOokla::freshClientLocation() const
{
    const qint64 now = nowMs();
    QMutexLocker lock(&m_tablesMutex);
    // The location is absent when no fresh configuration has been read yet, or when it is at least
    // kClientInfoFreshMs old. For example, one read at 1000 is still returned at 60999 but not at
    // 61000.
    if (!m_clientLocationMs || now - *m_clientLocationMs >= kClientInfoFreshMs)
        return std::nullopt;
    return m_clientLocation;
}

qint64 SpeedTestByOokla::totalDownloadedData() const
{
    // The counters are guarded by their own mutex, because the transfer session's thread adds to
    // them while a phase runs.
    QMutexLocker lock(&m_countersMutex);
    return m_download.total;
}

qint64 SpeedTestByOokla::totalUploadedData() const
{
    QMutexLocker lock(&m_countersMutex);
    return m_upload.total;
}

} // namespace Linkpace
