// SPDX-License-Identifier: GPL-3.0-or-later
// Linkpace left alone as a user leaves it: the tray item with the network's name and the rates,
// its popover open, or its main window shown with no test server to be reached (the service's
// addresses are blank). After a short settling time, measures for a while and prints one JSON
// line: the process's CPU time as a share of one core, and the main thread's longest stall (the
// longest time one event kept it busy). Run by idle.sh under an X server with a tray host.
// Usage: idle-run [seconds] [popover|main-window]   (default 60, popover)

#include "App/AppDelegate.h"
#include "Link/LinkSampler.h"
#include "Link/NetworkInfo.h"
#include "Platform/Endpoints.h"
#include "Platform/Settings.h"
#include "Resources/Resources.h"
#include "TimedApplication.h"
#include "Tray/WifiStatusViewController.h"
#include "Wifi/WifiClient.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

using namespace Linkpace;

namespace {

struct CpuSeconds
{
    double user = 0;
    double system = 0;
};

CpuSeconds cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

} // namespace

int main(int argc, char *argv[])
{
    TimedApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 60;
    const QByteArray shown = argc > 2 ? QByteArray(argv[2]) : QByteArray("popover");
    if (seconds <= 0 || (shown != "popover" && shown != "main-window")) {
        std::fprintf(stderr, "usage: idle-run [seconds] [popover|main-window]\n");
        return 2;
    }

    // Both texts in the tray; nothing asked of outside servers, so only the idle work is measured.
    Settings &settings = Settings::standard();
    settings.setDisplayStatusBar(true);
    settings.setDisplayLinkpaceStatusBar(true);
    for (Endpoints::Key key : {Endpoints::SpeedtestConfigUrl, Endpoints::SpeedtestServersUrl,
                               Endpoints::SpeedtestServersStaticUrl, Endpoints::PublicAddressUrl})
        settings.setEndpoint(key, QString());
    Resources::installTranslations(application);

    LinkSampler sampler(NetworkInfo::sharedInstance(), &WifiClient::shared());
    AppDelegate delegate(AppDelegate::Services::standard(&sampler));
    delegate.applicationDidFinishLaunching();

    CpuSeconds cpuAtStart;
    QElapsedTimer wall;
    QTimer::singleShot(3000, &delegate, [&] {
        if (shown == "popover")
            delegate.togglePopover();
        else
            delegate.openSpeedTest();
        QTimer::singleShot(1000, &delegate, [&] {
            application.longestNs = 0;
            cpuAtStart = cpuSeconds();
            wall.start();
            QTimer::singleShot(seconds * 1000, &delegate, [&] {
                const CpuSeconds cpu = cpuSeconds();
                const double user = cpu.user - cpuAtStart.user;
                const double system = cpu.system - cpuAtStart.system;
                const double elapsed = wall.elapsed() / 1000.0;
                std::printf("{\"seconds\": %.1f, \"popover_open\": %s, \"main_window_shown\": %s, "
                            "\"cpu_percent_of_one_core\": %.3f, \"user_percent\": %.3f, "
                            "\"system_percent\": %.3f, \"longest_main_thread_stall_ms\": %.2f}\n",
                            elapsed, delegate.popover()->isVisible() ? "true" : "false",
                            delegate.mainWindow()->isVisible() ? "true" : "false",
                            100.0 * (user + system) / elapsed, 100.0 * user / elapsed,
                            100.0 * system / elapsed, application.longestNs / 1e6);
                QCoreApplication::quit();
            });
        });
    });
    return application.exec();
}
