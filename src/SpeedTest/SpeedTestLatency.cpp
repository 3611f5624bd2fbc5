// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's ping phase: ICMP round trips to the first chosen server and to well-known sites,
// or the server's latency file timed over HTTP where no pinger can start or no echo comes back.
#include "SpeedTestByOokla.h"

#include "Platform/Console.h"
#include "Platform/Endpoints.h"
#include "RequestUrl.h"

#include <QTimer>

#include <algorithm>

namespace Linkpace {

namespace {

// The stand-in for ICMP: the lowest of this many requests for the server's latency file.
constexpr int kHttpLatencyRequests = 3;
constexpr qint64 kMaxLatencyBytes = 1024;

} // namespace

void SpeedTestByOokla::startPingPhase()
{
    if (bestSpeedTestServers().isEmpty()) {
        Q_EMIT speedTestDidFailPing();
        return;
    }
    m_speedTestPhase = Phase::Ping;
    m_pingResults.clear();
    ++m_pingRound;
    m_httpLatency = HttpLatency::NotAsked;
    m_pingTimeUp = false;
    cancelTransfers();
    startPingers();
    Q_EMIT speedTestDidStartPing();
    // Precise: Qt lets a coarse timer of seconds end up to 5 % early or late.
    QTimer::singleShot(m_environment.pingPhaseMs, Qt::PreciseTimer, this,
                       &SpeedTestByOokla::finishPingPhase);
}

void SpeedTestByOokla::startPingers()
{
    const auto hostOf = [](const QString &text) {
        const std::optional<QUrl> url = requestUrl(text);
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
        // Direct: a round trip counts at once, so none reported before the phase's end is
        // counted after it.
        connect(pinger.get(), &SimplePinger::didReportLatency, this,
                &SpeedTestByOokla::didReportLatency, Qt::DirectConnection);
        connect(pinger.get(), &SimplePinger::didFailToStart, this,
                &SpeedTestByOokla::didFailToStart, Qt::DirectConnection);
        pinger->start();
    }
}

void SpeedTestByOokla::didFailToStart()
{
    if (++m_pingersFailed == m_pingers.size())
        startHttpLatency(QStringLiteral("No pinger could start"));
}

void SpeedTestByOokla::startHttpLatency(const QString &why)
{
    m_httpLatency = HttpLatency::Done; // unless a request goes out
    const QList<ServerInfo> servers = bestSpeedTestServers();
    if (servers.isEmpty())
        return;
    const QUrl url(QStringLiteral("http://%1/speedtest/latency.txt").arg(servers.first().hostname));
    if (!url.isValid() || url.host().isEmpty())
        return;
    Console::print(why + QStringLiteral(": timing HTTP requests to ") + url.host()
                   + QStringLiteral(" instead"));
    m_httpLatency = HttpLatency::UnderWay;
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
                    if (requestsLeft > 1) {
                        requestHttpLatency(url, round, requestsLeft - 1);
                        return;
                    }
                    m_httpLatency = HttpLatency::Done;
                    if (m_pingTimeUp)
                        reportPing();
                },
                Qt::QueuedConnection);
        },
        m_environment.pingPhaseMs, m_environment.pingPhaseMs);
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
    for (const auto &pinger : m_pingers)
        pinger->stop();
    m_pingers.clear();
    // Not a single echo came back (a firewall that drops them): the HTTP latency stands in, and
    // the phase ends once it is timed, or a phase's length later at most.
    if (m_pingResults.isEmpty() && m_httpLatency == HttpLatency::NotAsked)
        startHttpLatency(QStringLiteral("No echo reply"));
    if (m_pingResults.isEmpty() && m_httpLatency == HttpLatency::UnderWay) {
        m_pingTimeUp = true;
        QTimer::singleShot(m_environment.pingPhaseMs, Qt::PreciseTimer, this,
                           [this, round = m_pingRound] {
                               if (round == m_pingRound)
                                   reportPing();
                           });
        return;
    }
    reportPing();
}

void SpeedTestByOokla::reportPing()
{
    ++m_pingRound;
    if (m_pingResults.isEmpty()) {
        Q_EMIT speedTestDidFailPing();
        return;
    }
    const int best = *std::min_element(m_pingResults.begin(), m_pingResults.end());
    Q_EMIT speedTestDidFinishPing(best);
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

} // namespace Linkpace
