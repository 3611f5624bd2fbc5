// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's download and upload phases: parallel transfers to the chosen servers, their bytes
// counted into a running average that updates and then ends each phase.
#include "SpeedTestByOokla.h"

#include "Http/ZeroBytes.h"
#include "RequestUrl.h"

#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>

namespace Linkpace {

namespace {

// A test transfer gives up after this long without progress.
constexpr int kTransferTimeoutMs = 60000;
constexpr int kDownloadRoundsPerServer = 10;
constexpr int kUploadsPerServer = 14;
// A transfer that ended without moving a byte (a server that refuses, or answers at once with
// nothing) is started again only after a pause, twice as long at each such end in a row: it would
// otherwise be asked for again thousands of times a second. One that moved bytes is started
// again at once; its bytes pace it.
constexpr int kFirstPauseMs = 100;
constexpr int kLongestPauseMs = 2000;

} // namespace

const QList<int> SpeedTestByOokla::downloadPath = {350,  500,  750,  1000, 1500,
                                                   2000, 2500, 3000, 3500, 4000};
const QList<qint64> SpeedTestByOokla::uploadPayloadSizes = {32768,  65536,   131072,     262144,
                                                            524288, 1048576, 7 * 1048576};

// Each transfer of a phase is started again as it ends, as what it was, until the phase ends:
// on a fast link the first ones end early, and the phase would otherwise time the connections'
// start and an idle link.
void SpeedTestByOokla::startDownloadPhase()
{
    const QList<ServerInfo> servers = bestSpeedTestServers();
    if (servers.isEmpty()) {
        Q_EMIT speedTestDidFailDownload();
        return;
    }
    m_speedTestPhase = Phase::Download;
    resetCounter(m_download);
    const int round = cancelTransfers();
    // Each makes its transfer's address anew: a test image of a random size, or the large file.
    QList<std::function<QString()>> addresses;
    for (const ServerInfo &server : servers) {
        for (int image = 0; image < kDownloadRoundsPerServer; ++image) {
            addresses.append([host = server.hostname] {
                const int size = downloadPath.at(
                    int(QRandomGenerator::global()->bounded(qsizetype(downloadPath.size()))));
                return QStringLiteral("http://%1/speedtest/random%2x%2.jpg").arg(host).arg(size);
            });
            addresses.append([url = server.downloadurl] { return url; });
        }
    }
    // Before the transfers: a quick peer's bytes could otherwise be counted, and told, first.
    Q_EMIT speedTestDidStartDownload();
    for (const std::function<QString()> &address : addresses) {
        keepTransferGoing(
            round,
            std::make_shared<const TransferStart>([this, address](NetworkSession::Ended ended) {
                const std::optional<QUrl> url = requestUrl(address());
                if (!url)
                    return false;
                m_speedTestSession.download(
                    *url, kTransferTimeoutMs, [this](qint64 bytes) { countDownloadedBytes(bytes); },
                    std::move(ended));
                return true;
            }),
            0);
    }
    QTimer::singleShot(m_environment.transferPhaseMs, Qt::PreciseTimer, this,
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
    const int round = cancelTransfers();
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
        const std::optional<QUrl> url = requestUrl(address);
        if (!url)
            continue;
        // Each time with a payload picked anew.
        keepTransferGoing(
            round,
            std::make_shared<const TransferStart>(
                [this, url = *url, payloads](NetworkSession::Ended ended) {
                    const QByteArray &payload =
                        payloads.at(int(QRandomGenerator::global()->bounded(payloads.size())));
                    m_speedTestSession.upload(
                        url, payload, kTransferTimeoutMs,
                        [this](qint64 bytes) { countUploadedBytes(bytes); }, std::move(ended));
                    return true;
                }),
            0);
    }
    QTimer::singleShot(m_environment.transferPhaseMs, Qt::PreciseTimer, this,
                       &SpeedTestByOokla::finishUploadPhase);
}

int SpeedTestByOokla::cancelTransfers()
{
    // Under the lock in which a transfer is started again after its round was checked: every
    // transfer of an earlier round has been asked for before this cancel, which aborts it.
    QMutexLocker lock(&m_countersMutex);
    m_speedTestSession.cancelAll();
    return ++m_transferRound;
}

void SpeedTestByOokla::keepTransferGoing(int round, std::shared_ptr<const TransferStart> start,
                                         int emptyEndings)
{
    QMutexLocker lock(&m_countersMutex);
    if (round != m_transferRound)
        return; // its phase has ended, or another has started
    (*start)([this, round, start, emptyEndings](bool movedBytes) {
        // On the transfer session's thread.
        if (movedBytes) {
            keepTransferGoing(round, start, 0);
            return;
        }
        const int pauseMs = std::min(kFirstPauseMs << std::min(emptyEndings, 8), kLongestPauseMs);
        QMetaObject::invokeMethod(
            this,
            [this, round, start, emptyEndings, pauseMs] {
                QTimer::singleShot(pauseMs, this, [this, round, start, emptyEndings] {
                    keepTransferGoing(round, start, emptyEndings + 1);
                });
            },
            Qt::QueuedConnection);
    });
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
    cancelTransfers();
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
