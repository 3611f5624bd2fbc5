// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's latency with a radio whose active scan takes 3 s and finds 1,000 networks.
// Prints one JSON line:
//  - the main thread's longest stall (the longest time one event kept it busy) while the window
//    comes to the screen, while its details are refreshed and after the joined network changed;
//  - the time from show to the Wi-Fi details on screen;
//  - start to mapped window (its first frame drawn) of the program's window, of an empty Qt
//    window and of a window showing one line of text, each started as a process of its own,
//    alternately, five times (medians). The line of text costs what any window's first text
//    costs: the system's font configuration and font list read (fontconfig), which the empty
//    window never needs.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.
// Usage: mainwindow-latency

#include "App/AppDelegate.h"
#include "Link/LinkSampler.h"
#include "Link/NetworkInfo.h"
#include "MainWindow/LinkpaceViewController.h"
#include "Platform/Endpoints.h"
#include "Platform/Settings.h"
#include "Resources/Resources.h"
#include "TimedApplication.h"
#include "Widgets/FontWarmup.h"
#include "Wifi/WifiBackend.h"
#include "Wifi/WifiClient.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace Linkpace;

namespace {

constexpr int kScanMs = 3000;
constexpr int kNetworks = 1000;

// A joined link, and an active scan as slow as a real one.
class SlowScanRadio final : public WifiBackend
{
public:
    std::optional<QString> defaultInterfaceName() override { return QStringLiteral("wlan0"); }
    std::optional<QString> hardwareAddress(const QString &) override
    {
        return QStringLiteral("02:00:00:00:00:01");
    }
    bool powerOn(const QString &) override { return true; }
    std::optional<WifiLink> link(const QString &) override
    {
        WifiLink link;
        link.ssidData = "Bench-Home";
        link.ssid = QStringLiteral("Bench-Home");
        link.bssid = QStringLiteral("3c:37:86:10:20:31");
        link.rssiValue = -48;
        link.noiseMeasurement = -92;
        link.transmitRate = 866.7;
        return link;
    }
    std::optional<QList<WifiNetwork>> scan(const QString &, QString *) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(kScanMs));
        QList<WifiNetwork> networks;
        for (int i = 0; i < kNetworks; ++i) {
            WifiNetwork network;
            network.ssidData = "Network-" + QByteArray::number(i);
            network.ssid = QString::fromLatin1(network.ssidData);
            networks.append(network);
        }
        return networks;
    }
    std::optional<QList<WifiNetwork>> cachedScanResults(const QString &) override
    {
        return std::nullopt;
    }
    bool watchLink(QThread *, std::function<void(const QString &)>, QString *) override
    {
        return true;
    }
    void stopWatchingLink() override { }
};

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void quietSettings()
{
    Settings &settings = Settings::standard();
    for (Endpoints::Key key : {Endpoints::SpeedtestConfigUrl, Endpoints::SpeedtestServersUrl,
                               Endpoints::SpeedtestServersStaticUrl, Endpoints::PublicAddressUrl})
        settings.setEndpoint(key, QString());
    settings.setAppStartCounter(1); // no launch-at-login offer
    settings.synchronize(); // written now, not while the window shows
}

// A child: shows its window, says "mapped" once the window's first frame is drawn (its first
// exposure handled: a widget window paints and flushes while handling it), and ends at once.
// What the program does after that frame (the history, the first details) the user sees come
// into a window already there.
class FirstFrameApplication final : public QApplication
{
public:
    using QApplication::QApplication;
    QWindow *window = nullptr;

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool handled = QApplication::notify(receiver, event);
        if (window && receiver == window && event->type() == QEvent::Expose
            && window->isExposed()) {
            std::printf("mapped\n");
            std::fflush(stdout);
            std::_Exit(0); // a scan may still run on the pool
        }
        return handled;
    }
};

enum class Window { Linkpace, Empty, Text };

int mapWindow(int argc, char *argv[], Window kind)
{
    const bool linkpace = kind == Window::Linkpace;
    FirstFrameApplication application(argc, argv);
    std::unique_ptr<QMainWindow> empty;
    std::unique_ptr<LinkSampler> sampler;
    std::unique_ptr<AppDelegate> delegate;
    QMainWindow *window = nullptr;
    if (linkpace) {
        warmUpFontsInBackground();
        quietSettings();
        Resources::installTranslations(application);
        static WifiClient wifi(std::make_shared<SlowScanRadio>());
        sampler = std::make_unique<LinkSampler>(NetworkInfo::sharedInstance(), &wifi);
        AppDelegate::Services services = AppDelegate::Services::standard(sampler.get());
        services.shared.wifi = &wifi;
        delegate = std::make_unique<AppDelegate>(services);
        window = delegate->mainWindow();
        QTimer::singleShot(0, delegate.get(), &AppDelegate::applicationDidFinishLaunching);
    } else {
        empty = std::make_unique<QMainWindow>();
        window = empty.get();
        if (kind == Window::Text)
            empty->setCentralWidget(new QLabel(QStringLiteral("Linkpace")));
    }
    window->show();
    application.window = window->windowHandle(); // exposed later, by the window system
    return application.exec();
}

double startToMappedMs(const QString &program, const QString &mode, const QString &home)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    child.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    child.start(program, {mode});
    child.waitForFinished(30000);
    if (!child.readAllStandardOutput().contains("mapped"))
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "--linkpace")
        return mapWindow(argc, argv, Window::Linkpace);
    if (mode == "--empty")
        return mapWindow(argc, argv, Window::Empty);
    if (mode == "--text")
        return mapWindow(argc, argv, Window::Text);

    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    TimedApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    quietSettings();
    Resources::installTranslations(application);

    WifiClient wifi(std::make_shared<SlowScanRadio>());
    LinkSampler sampler(NetworkInfo::sharedInstance(), &wifi);
    AppDelegate::Services services = AppDelegate::Services::standard(&sampler);
    services.shared.wifi = &wifi;
    AppDelegate delegate(services);
    LinkpaceViewController *controller = delegate.mainViewController();

    // As at start-up: the window shows, then the launch starts the sampler.
    application.longestNs = 0;
    QElapsedTimer sinceShow;
    sinceShow.start();
    delegate.mainWindow()->show();
    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    qint64 detailsMs = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (detailsMs < 0 && !controller->findChild<QLabel *>("BSSIDValue")->text().isEmpty())
            detailsMs = sinceShow.elapsed();
    });
    poll.start(1);
    runFor(1500);
    poll.stop();
    const double showStallMs = application.longestNs / 1e6;

    application.longestNs = 0;
    controller->refreshWifiDetails();
    runFor(1500);
    const double refreshStallMs = application.longestNs / 1e6;

    application.longestNs = 0;
    Q_EMIT wifi.ssidDidChangeForWiFiInterfaceWithName(QStringLiteral("wlan0"));
    runFor(1500);
    const double ssidStallMs = application.longestNs / 1e6;

    const QString self = QCoreApplication::applicationFilePath();
    QList<double> linkpaceMs, emptyMs, textMs;
    for (int run = 0; run < 5; ++run) {
        emptyMs << startToMappedMs(self, QStringLiteral("--empty"), home.path());
        textMs << startToMappedMs(self, QStringLiteral("--text"), home.path());
        linkpaceMs << startToMappedMs(self, QStringLiteral("--linkpace"), home.path());
    }
    const double linkpace = median(linkpaceMs), empty = median(emptyMs), text = median(textMs);
    std::printf("{\"platform\": \"%s\", \"scan_ms\": %d, \"networks\": %d, "
                "\"longest_stall_show_ms\": %.2f, \"longest_stall_refresh_ms\": %.2f, "
                "\"longest_stall_ssid_change_ms\": %.2f, \"details_after_show_ms\": %lld, "
                "\"start_to_mapped_ms\": %.1f, \"empty_window_start_to_mapped_ms\": %.1f, "
                "\"text_window_start_to_mapped_ms\": %.1f, \"start_ratio\": %.2f, "
                "\"text_window_ratio\": %.2f, \"start_ratio_to_text_window\": %.2f}\n",
                qPrintable(QGuiApplication::platformName()), kScanMs, kNetworks, showStallMs,
                refreshStallMs, ssidStallMs, detailsMs, linkpace, empty, text, linkpace / empty,
                text / empty, linkpace / text);
    std::fflush(stdout);
    std::_Exit(0); // a scan may still run on the pool
}
