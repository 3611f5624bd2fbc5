// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one speed test headless (prepare, ping, download, upload) and prints one JSON object:
// ping_ms, download_Bps, upload_Bps, drain_ms, bytes_down, bytes_up, cpu_s, peak_rss_kb.
//
//   speedtest-run [--set Endpoints/<key>=<value>]... [--prepare-timeout <seconds>]
//                 [--upload-pause <ms>]
//
// The upload phase follows the download's result once the download's tail has left the link, as
// in the main window (drain_ms tells how long that took); with a pause, it starts that much later
// instead.
// The Endpoints settings are the user's, with the overrides on top; neither the settings nor the
// cache folders of the user are written (the run keeps both in a temporary folder).

#include "Link/LinkDrain.h"
#include "Platform/TerminationSignals.h"
#include "Platform/UserDefaults.h"
#include "SpeedTest/SpeedTestByOokla.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

using namespace Linkpace;

namespace {

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The peak resident size since the last reset, from /proc/self/status.
qint64 peakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

void resetPeakRss()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

int fail(const QString &message)
{
    std::fprintf(stderr, "speedtest-run: %s\n", qPrintable(message));
    return 1;
}

// Drives the phases in the order the main window does, and keeps the results. The phase
// results come on the main thread; the updates on the engine's transfer thread are not watched.
class Driver final : public QObject
{
public:
    Driver(SpeedTestByOokla &engine, int uploadPauseMs)
        : m_engine(engine), m_uploadPauseMs(uploadPauseMs)
    {
        connect(&engine, &SpeedTestByOokla::speedTestDidFinishPing, this, &Driver::finishPing);
        connect(&engine, &SpeedTestByOokla::speedTestDidFailPing, &engine,
                &SpeedTestByOokla::startDownloadPhase);
        connect(&engine, &SpeedTestByOokla::speedTestDidFinishDownload, this,
                &Driver::finishDownload);
        connect(&engine, &SpeedTestByOokla::speedTestDidFinishUpload, this, &Driver::finishUpload);
        for (auto failed : {&SpeedTestByOokla::speedTestDidFailDownload,
                            &SpeedTestByOokla::speedTestDidFailUpload})
            connect(&engine, failed, this, [] { QCoreApplication::exit(1); });
    }

    std::optional<int> pingMs;
    double downloadBps = 0;
    double uploadBps = 0;
    qint64 drainMs = 0;
    qint64 peakUploadRssKb = -1;

private:
    void finishPing(int latencyMs)
    {
        pingMs = latencyMs;
        m_engine.startDownloadPhase();
    }
    void finishDownload(double bytesPerSecond)
    {
        downloadBps = bytesPerSecond;
        resetPeakRss();
        if (m_uploadPauseMs > 0) {
            QTimer::singleShot(m_uploadPauseMs, this, [this] { m_engine.startUploadPhase(); });
            return;
        }
        m_drainTime.start();
        m_drain.wait(bytesPerSecond, [this] {
            drainMs = m_drainTime.elapsed();
            m_engine.startUploadPhase();
        });
    }
    void finishUpload(double bytesPerSecond)
    {
        uploadBps = bytesPerSecond;
        peakUploadRssKb = peakRssKb();
        QCoreApplication::exit(0);
    }

    SpeedTestByOokla &m_engine;
    const int m_uploadPauseMs;
    LinkDrain m_drain {std::make_unique<RtnetlinkCounters>()};
    QElapsedTimer m_drainTime;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    // Ends as the application does, so a benchmark can time the end after SIGTERM.
    TerminationSignals::quitApplicationOnSignal();
    const QStringList arguments = application.arguments().mid(1);

    QTemporaryDir home;
    if (!home.isValid())
        return fail(QStringLiteral("cannot make a temporary folder"));
    const QString settingsPath = home.filePath(QStringLiteral("settings.ini"));
    QFile::copy(UserDefaults::standard().fileName(), settingsPath);
    UserDefaults settings(settingsPath);

    int prepareTimeoutS = 20;
    int uploadPauseMs = 0;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--set") && i + 1 < arguments.size()) {
            const QString assignment = arguments[++i];
            const qsizetype equals = assignment.indexOf(u'=');
            if (!assignment.startsWith(QLatin1String("Endpoints/")) || equals < 0)
                return fail(QStringLiteral("--set takes Endpoints/<key>=<value>"));
            const QString key = assignment.left(equals);
            const QString value = assignment.mid(equals + 1);
            // A list of ping sites is given comma-separated.
            if (key == QLatin1String("Endpoints/pingSites"))
                settings.set(key, value.split(u',', Qt::SkipEmptyParts));
            else
                settings.set(key, value);
        } else if (argument == QLatin1String("--prepare-timeout") && i + 1 < arguments.size()) {
            prepareTimeoutS = arguments[++i].toInt();
        } else if (argument == QLatin1String("--upload-pause") && i + 1 < arguments.size()) {
            uploadPauseMs = arguments[++i].toInt();
        } else {
            return fail(QStringLiteral("unknown argument: ") + argument);
        }
    }

    SpeedTestByOokla::Environment environment = SpeedTestByOokla::Environment::standard();
    environment.home = QDir(home.path());
    environment.settings = &settings;
    SpeedTestByOokla engine(environment);
    Driver driver(engine, uploadPauseMs);

    // The servers are chosen once a list and the configuration have come in.
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    bool noServers = false;
    QObject::connect(&poll, &QTimer::timeout, &application, [&] {
        if (!engine.bestSpeedTestServers().isEmpty()) {
            poll.stop();
            engine.startPingPhase();
        } else if (waited.elapsed() > prepareTimeoutS * 1000) {
            noServers = true;
            QCoreApplication::exit(1);
        }
    });
    engine.prepare();
    poll.start(20);

    const int status = application.exec();
    if (noServers)
        return fail(QStringLiteral("no speed-test server could be chosen within %1 s")
                        .arg(prepareTimeoutS));
    if (status != 0)
        return fail(QStringLiteral("a phase failed"));

    QJsonObject result;
    result.insert(QStringLiteral("ping_ms"),
                  driver.pingMs ? QJsonValue(*driver.pingMs) : QJsonValue(QJsonValue::Null));
    result.insert(QStringLiteral("download_Bps"), driver.downloadBps);
    result.insert(QStringLiteral("upload_Bps"), driver.uploadBps);
    result.insert(QStringLiteral("drain_ms"), driver.drainMs);
    result.insert(QStringLiteral("bytes_down"), engine.totalDownloadedData());
    result.insert(QStringLiteral("bytes_up"), engine.totalUploadedData());
    result.insert(QStringLiteral("cpu_s"), cpuSeconds());
    result.insert(QStringLiteral("peak_rss_kb"), driver.peakUploadRssKb);
    std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
    return 0;
}
