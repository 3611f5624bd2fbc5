// SPDX-License-Identifier: GPL-3.0-or-later
// The speed-test panel under a flood of speed updates: a download phase whose updates come from
// another thread at 10^6 a second (the engine reports every received chunk), the main window
// shown offscreen. Prints one JSON line:
//  - updates_per_s: the rate the feeding thread reached;
//  - ticks: chart ticks in the phase (85 in 8.5 s);
//  - tick_late_max_ms: how far the latest chart tick came after its 100 ms, at most;
//  - tick_cost_max_ms: the longest a tick kept the main thread (the point and the label);
//  - paint_max_ms: the longest chart repaint;
//  - deliveries: calls queued to the main thread in the phase (the coalesced updates: one
//    waiting at a time, each setting the label and the result the chart plots).
// Target: every tick within 10 ms (late and cost).
// Usage: bench_speedpanel

#include "History/HistoryStore.h"
#include "Link/LinkSampler.h"
#include "Link/NetworkInfo.h"
#include "MainWindow/LinkpaceViewController.h"
#include "Platform/Endpoints.h"
#include "Platform/InterfaceCounters.h"
#include "Platform/Settings.h"
#include "Resources/Resources.h"
#include "SpeedTest/SpeedTestByOokla.h"
#include "Wifi/SimulatedBackend.h"
#include "Wifi/WifiClient.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>

using namespace Linkpace;

namespace {

constexpr int kPhaseMs = 8500;
constexpr double kUpdatesPerSecond = 1e6;

// Times the chart ticks and the charts' repaints on the main thread, and counts the calls queued
// to it.
class TimedApplication final : public QApplication
{
public:
    using QApplication::QApplication;
    QList<qint64> tickAtNs;
    qint64 tickCostMaxNs = 0;
    qint64 paintMaxNs = 0;
    qint64 deliveries = 0;
    QElapsedTimer clock;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (receiver == this && event->type() == QEvent::MetaCall)
            ++deliveries;
        const bool tick = event->type() == QEvent::Timer
            && receiver->objectName() == QLatin1String("downloadAnimationTimer");
        const bool paint = event->type() == QEvent::Paint
            && receiver->objectName() == QLatin1String("downloadChart");
        if (!tick && !paint)
            return QApplication::notify(receiver, event);
        const qint64 start = clock.nsecsElapsed();
        const bool handled = QApplication::notify(receiver, event);
        const qint64 cost = clock.nsecsElapsed() - start;
        if (tick) {
            tickAtNs.append(start);
            tickCostMaxNs = std::max(tickCostMaxNs, cost);
        } else {
            paintMaxNs = std::max(paintMaxNs, cost);
        }
        return handled;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    TimedApplication application(argc, argv);
    application.clock.start();
    Resources::installTranslations(application);

    UserDefaults defaults(home.filePath(QStringLiteral("settings.ini")));
    // The engine asks nothing of the network.
    for (Endpoints::Key key : {Endpoints::SpeedtestConfigUrl, Endpoints::SpeedtestServersUrl,
                               Endpoints::SpeedtestServersStaticUrl, Endpoints::PublicAddressUrl})
        Settings::of(defaults).setEndpoint(key, QString());
    Settings::of(defaults).setAppStartCounter(1);
    QString error;
    auto backend = SimulatedBackend::fromFile(LINKPACE_SOURCE_DIR "/scenes/demo-home.json", &error);
    if (!backend) {
        std::fprintf(stderr, "bench_speedpanel: %s\n", qPrintable(error));
        return 1;
    }
    WifiClient wifi(std::shared_ptr<WifiBackend>(std::move(backend)));
    NetworkInfo networkInfo(std::make_unique<RtnetlinkCounters>(), std::nullopt, &wifi);
    LinkSampler sampler(networkInfo, &wifi);
    HistoryStore history(home.filePath(QStringLiteral("linkpace.sqlite")));
    SpeedTestByOokla::Environment environment;
    environment.home = QDir(home.path());
    environment.settings = &defaults;
    SpeedTestByOokla engine(environment);

    QMainWindow window;
    LinkpaceViewController::Services services {
        {&wifi, &networkInfo, &sampler, &defaults,
         LoginItem(QStringLiteral("/opt/Linkpace/linkpace"), home.filePath("autostart")), nullptr,
         &engine},
        nullptr,
        {},
        [] { return true; },
        {},
        &history,
        [] { return std::make_unique<RtnetlinkCounters>(); },
    };
    auto *controller = LinkpaceViewController::fromStoryboard(services, &window);
    window.setCentralWidget(controller);
    {
        QEventLoop firstSample;
        QObject::connect(&sampler, &LinkSampler::sampled, &firstSample, &QEventLoop::quit);
        sampler.start();
        firstSample.exec();
    }
    window.resize(900, 700);
    window.show();
    {
        QEventLoop settle; // the window's first turns
        QTimer::singleShot(100, &settle, &QEventLoop::quit);
        settle.exec();
    }
    application.deliveries = 0;

    // The phase as the engine runs it: its start on the main thread, then the updates from a
    // thread of their own, paced at 10^6 a second.
    Q_EMIT engine.speedTestDidStartDownload();
    std::atomic<bool> stop {false};
    std::atomic<qint64> fed {0};
    QThread *feeder = QThread::create([&] {
        QElapsedTimer paced;
        paced.start();
        qint64 sent = 0;
        while (!stop.load(std::memory_order_relaxed)) {
            const qint64 due = qint64(double(paced.nsecsElapsed()) * kUpdatesPerSecond / 1e9);
            for (; sent < due; ++sent)
                Q_EMIT engine.speedTestDidUpdateDownload(12'500'000.0 + double(sent % 1000));
        }
        fed.store(sent);
    });
    QElapsedTimer wall;
    wall.start();
    feeder->start();
    QTimer::singleShot(kPhaseMs, &application, &QCoreApplication::quit);
    application.exec();
    stop.store(true);
    feeder->wait();
    delete feeder;
    const double seconds = double(wall.nsecsElapsed()) / 1e9;

    qint64 lateMaxNs = 0;
    const QList<qint64> &ticks = application.tickAtNs;
    for (qsizetype i = 1; i < ticks.size(); ++i)
        lateMaxNs = std::max(lateMaxNs, ticks[i] - ticks[i - 1] - 100'000'000);
    std::printf("{\"updates_per_s\":%.0f,\"ticks\":%lld,\"tick_late_max_ms\":%.2f,"
                "\"tick_cost_max_ms\":%.2f,\"paint_max_ms\":%.2f,\"deliveries\":%lld}\n",
                double(fed.load()) / seconds, qint64(ticks.size()), double(lateMaxNs) / 1e6,
                double(application.tickCostMaxNs) / 1e6, double(application.paintMaxNs) / 1e6,
                application.deliveries);
    return 0;
}
