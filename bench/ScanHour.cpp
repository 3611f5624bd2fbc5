// SPDX-License-Identifier: GPL-3.0-or-later
// An hour of scans, 5 s apart (720 batches): 10,000 access points through the scanner's merge,
// then 2,000 with every network selected through the signal and spectrum pages (offscreen, a
// plot of about 1000 × 300), then 10,000 through the whole scanner window as it opens (its table,
// sidebar and chart pane drawn after each batch). Prints, for the first and the last minute of the
// hour, the main thread's wall time and CPU time per batch, and the bytes the beacons hold per
// beacon (their arrays, and the growth of the process's resident memory over the hour). Both pages
// draw their lines on a worker: a batch's wall time includes waiting for them, its CPU time is the
// main thread's own, and so are the pages' shares.
//
// scan-hour [networks for the merge] [networks for the charts] [batches] [networks for the window]
// (fewer batches than 720 for a quick look; the figures to compare are the full hour's)
#include "Charts/ChartViewBase.h"
#include "Platform/UserDefaults.h"
#include "Resources/Resources.h"
#include "Scanner/Charts/SignalChartView.h"
#include "Scanner/Charts/SpectrumView.h"
#include "Scanner/Records/VendorList.h"
#include "Scanner/Records/WifiDiscovery.h"
#include "Scanner/Window/WiFiInspectorWindowController.h"
#include "Wifi/WifiBackend.h"
#include "Wifi/WifiClient.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

using namespace Linkpace;

namespace {

constexpr qint64 kStart = 1714814100000;
int scans = 720;
constexpr int kMinute = 12;

double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double wallMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096 : 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Networks over all three bands, many on one channel, with long names.
QList<std::shared_ptr<const WifiDetail>> accessPoints(int count)
{
    QList<std::shared_ptr<const WifiDetail>> batch;
    for (int i = 0; i < count; ++i) {
        auto detail = std::make_shared<WifiDetail>();
        detail->bssid = QStringLiteral("02:00:%1:%2:%3:%4")
                            .arg(i >> 24 & 0xff, 2, 16, QChar(u'0'))
                            .arg(i >> 16 & 0xff, 2, 16, QChar(u'0'))
                            .arg(i >> 8 & 0xff, 2, 16, QChar(u'0'))
                            .arg(i & 0xff, 2, 16, QChar(u'0'));
        detail->ssid = QStringLiteral("a network with a rather long name %1").arg(i);
        detail->ssidData = detail->ssid.toUtf8();
        detail->band = i % 3 + 1;
        detail->channel = i % 5 == 0 ? 6 : (detail->band == 1 ? i % 13 + 1 : 36 + 4 * (i % 8));
        detail->width = i % 4;
        detail->rssi = -40 - i % 50;
        detail->noise = -92;
        detail->snr = detail->rssi + 92;
        batch.append(detail);
    }
    return batch;
}

// A radio that is there and never scans by itself: the benchmark hands the window its batches.
class IdleRadio final : public WifiBackend
{
public:
    std::optional<QString> defaultInterfaceName() override { return QStringLiteral("wlan0"); }
    std::optional<QString> hardwareAddress(const QString &) override { return {}; }
    bool powerOn(const QString &) override { return true; }
    std::optional<WifiLink> link(const QString &) override { return {}; }
    std::optional<QList<WifiNetwork>> scan(const QString &, QString *) override { return {}; }
    std::optional<QList<WifiNetwork>> cachedScanResults(const QString &) override { return {}; }
    bool watchLink(QThread *, std::function<void(const QString &)>, QString *) override
    {
        return true;
    }
    void stopWatchingLink() override { }
};

// Waits, idle, for the charts that draw on a worker, as the main thread would wait for the next
// scan, taking their layers in as they come.
void waitForBackgroundCharts(const QList<ChartViewBase *> &charts)
{
    while (std::any_of(charts.cbegin(), charts.cend(),
                       [](const ChartViewBase *chart) { return !chart->isPlotCurrent(); }))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

struct Hour
{
    std::vector<double> wall;
    std::vector<double> cpu;
    double bytesAfterFirstMinute = 0;
    double bytesAtEnd = 0;
};

// Runs 720 batches, the signals wandering; `deliver` hands each to what is measured.
Hour runHour(int networks, const std::function<void(const WifiDetailBatch &)> &deliver)
{
    auto batch = accessPoints(networks);
    Hour hour;
    for (int scan = 0; scan < scans; ++scan) {
        for (qsizetype i = 0; i < batch.size(); ++i) {
            auto wandering = std::make_shared<WifiDetail>(*batch[i]);
            wandering->rssi = -40 - (i + scan / 7) % 50;
            batch[i] = wandering;
        }
        const double wallStart = wallMs();
        const double cpuStart = threadCpuMs();
        deliver(batch);
        hour.wall.push_back(wallMs() - wallStart);
        hour.cpu.push_back(threadCpuMs() - cpuStart);
        if (scan == kMinute - 1)
            hour.bytesAfterFirstMinute = residentBytes();
    }
    hour.bytesAtEnd = residentBytes();
    return hour;
}

void print(const char *what, int networks, const Hour &hour, const WifiDetailResultHandler &handler)
{
    const std::vector<double> firstWall(hour.wall.begin(), hour.wall.begin() + kMinute);
    const std::vector<double> lastWall(hour.wall.end() - kMinute, hour.wall.end());
    const std::vector<double> firstCpu(hour.cpu.begin(), hour.cpu.begin() + kMinute);
    const std::vector<double> lastCpu(hour.cpu.end() - kMinute, hour.cpu.end());
    double held = 0;
    double beacons = 0;
    for (const auto &record : handler.results()) {
        held += double(record->beacons().heapBytes());
        beacons += double(record->beacons().size());
    }
    const double laterBeacons = double(networks) * (scans - kMinute);
    std::fprintf(stderr, "%s, %d networks, %d batches\n", what, networks, scans);
    std::fprintf(stderr,
                 "  main thread per batch, first minute: %.2f ms wall, %.2f ms CPU (medians)\n",
                 median(firstWall), median(firstCpu));
    std::fprintf(stderr,
                 "  main thread per batch, last minute:  %.2f ms wall, %.2f ms CPU (medians)\n",
                 median(lastWall), median(lastCpu));
    std::fprintf(stderr, "  longest batch: %.2f ms\n",
                 *std::max_element(hour.wall.begin(), hour.wall.end()));
    std::fprintf(stderr,
                 "  beacon arrays: %.2f bytes a beacon; resident memory grew %.2f bytes a beacon "
                 "after the first minute\n",
                 held / beacons, (hour.bytesAtEnd - hour.bytesAfterFirstMinute) / laterBeacons);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Resources::installTranslations(app);
    const int mergeNetworks = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int chartNetworks = argc > 2 ? std::atoi(argv[2]) : 2000;
    scans = argc > 3 ? std::max(std::atoi(argv[3]), 2 * kMinute) : 720;
    const int windowNetworks = argc > 4 ? std::atoi(argv[4]) : 10000;

    if (mergeNetworks > 0) {
        qint64 scanTime = kStart;
        WifiDetailResultHandler handler([&scanTime] { return scanTime; },
                                        [] { return QStringLiteral("#3399cc"); });
        auto hour = runHour(mergeNetworks, [&](const WifiDetailBatch &batch) {
            handler.mergeScanBatch(batch,
                                   [&scanTime](const WifiDetailResultList &) { scanTime += 5000; });
        });
        print("merge", mergeNetworks, hour, handler);
    }

    if (chartNetworks > 0) {
        qint64 scanTime = kStart;
        WifiDetailResultHandler handler([&scanTime] { return scanTime; },
                                        [] { return QStringLiteral("#3399cc"); });
        auto signal = std::make_unique<SignalChartView>();
        signal->resize(1042, 382);
        signal->show();
        auto spectrum = std::make_unique<SpectrumView>();
        spectrum->resize(1042, 600);
        spectrum->show();
        QImage signalImage(signal->size(), QImage::Format_ARGB32_Premultiplied);
        QImage spectrumImage(spectrum->size(), QImage::Format_ARGB32_Premultiplied);
        std::vector<double> signalCpu;
        std::vector<double> spectrumCpu;
        std::vector<double> takingCpu;
        const auto charts =
            signal->findChildren<ChartViewBase *>() + spectrum->findChildren<ChartViewBase *>();
        const auto pages = [&](const WifiDetailResultList &all) {
            scanTime += 5000;
            const double start = threadCpuMs();
            signal->updateSelectedDetails(all, all);
            signal->render(&signalImage, QPoint(), QRegion(), QWidget::DrawChildren);
            const double between = threadCpuMs();
            spectrum->setSelectedDetails(all);
            spectrum->updateChart(all);
            spectrum->render(&spectrumImage, QPoint(), QRegion(), QWidget::DrawChildren);
            const double waiting = threadCpuMs();
            // Their charts draw on workers: the main thread waits idle for them (as it would
            // for the next scan), takes their layers in as they come and paints them.
            waitForBackgroundCharts(charts);
            const double taken = threadCpuMs();
            signal->render(&signalImage, QPoint(), QRegion(), QWidget::DrawChildren);
            const double signalPainted = threadCpuMs();
            spectrum->render(&spectrumImage, QPoint(), QRegion(), QWidget::DrawChildren);
            signalCpu.push_back(between - start + signalPainted - taken);
            spectrumCpu.push_back(waiting - between + threadCpuMs() - signalPainted);
            takingCpu.push_back(taken - waiting);
        };
        auto hour = runHour(chartNetworks, [&](const WifiDetailBatch &batch) {
            handler.mergeScanBatch(batch, pages);
        });
        print("signal and spectrum pages, every network selected", chartNetworks, hour, handler);
        const auto minutes = [](const std::vector<double> &each) {
            return std::pair(median({each.begin(), each.begin() + kMinute}),
                             median({each.end() - kMinute, each.end()}));
        };
        const auto [signalFirst, signalLast] = minutes(signalCpu);
        const auto [spectrumFirst, spectrumLast] = minutes(spectrumCpu);
        const auto [takingFirst, takingLast] = minutes(takingCpu);
        std::fprintf(stderr,
                     "  of which CPU the signal page %.2f / %.2f ms, the spectrum %.2f / %.2f ms, "
                     "taking the finished layers in %.2f / %.2f ms (medians, first / last "
                     "minute)\n",
                     signalFirst, signalLast, spectrumFirst, spectrumLast, takingFirst, takingLast);
    }

    if (windowNetworks > 0) {
        qint64 scanTime = kStart;
        WifiDetailResultHandler handler([&scanTime] { return scanTime; });
        QTemporaryDir settings;
        UserDefaults defaults(settings.filePath(QStringLiteral("Linkpace.ini")));
        WifiClient client(std::make_shared<IdleRadio>());
        WifiDiscovery discovery(client, VendorList::load());
        WiFiInspectorWindowController window({&client, &discovery, &handler, nullptr, &defaults});
        window.resize(1366, 768);
        window.show();
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        const auto charts = window.findChildren<ChartViewBase *>();
        const auto hour = runHour(windowNetworks, [&](const WifiDetailBatch &batch) {
            Q_EMIT discovery.wifiDiscoveryDidUpdate(batch);
            QCoreApplication::processEvents(); // what the batch queued (the chart pane's reload)
            window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            waitForBackgroundCharts(charts);
            window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            scanTime += 5000;
        });
        print("the scanner window as it opens", windowNetworks, hour, handler);
    }
    return 0;
}
