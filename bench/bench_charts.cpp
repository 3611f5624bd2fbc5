// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the scanner's chart pages, offscreen with a plot of about 1000 × 300 pixels: redrawing
// the signal page (data and paint) for 50 networks with 720 and with 7,200 beacons each, after a
// new scan and at its first drawing, one hover move over it, both spectrum charts for 200
// networks, and the detail page with 2,000 shown networks. Charts that draw on a worker are
// waited for: the figures are the whole redraw's.
#include "Charts/LineChartView.h"
#include "Scanner/Charts/NetworkDetailView.h"
#include "Scanner/Charts/SignalChartView.h"
#include "Scanner/Charts/SpectrumView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>

#include <benchmark/benchmark.h>

using namespace Linkpace;

namespace {

constexpr qint64 kStart = 1714814100000;

struct Records
{
    Records() : handler([this] { return now; }, [] { return QStringLiteral("#3399cc"); }) { }

    // One more scan 5 s after the last, every network's signal wandering.
    void scan()
    {
        for (qsizetype i = 0; i < batch.size(); ++i) {
            auto wandering = std::make_shared<WifiDetail>(*batch[i]);
            wandering->rssi = -40 - (i + scans / 7) % 50;
            batch[i] = wandering;
        }
        now = kStart + scans++ * 5000;
        handler.mergeScanBatch(batch, [](const WifiDetailResultList &) {});
    }

    qint64 now = kStart;
    int scans = 0;
    QList<std::shared_ptr<const WifiDetail>> batch;
    WifiDetailResultHandler handler;
    WifiDetailResultList all;
};

// `networks` networks seen by `scans` scans 5 s apart.
std::unique_ptr<Records> records(int networks, int scans, int channels = 13)
{
    auto made = std::make_unique<Records>();
    for (int i = 0; i < networks; ++i) {
        auto detail = std::make_shared<WifiDetail>();
        detail->bssid = QStringLiteral("02:00:00:00:%1:%2").arg(i / 256).arg(i % 256);
        detail->ssid = QStringLiteral("network %1").arg(i % 40);
        detail->band = i % 2 + 1;
        detail->channel = detail->band == 1 ? i % channels + 1 : 36 + 4 * (i % 8);
        detail->width = i % 4;
        detail->rssi = -40 - i % 50;
        made->batch.append(detail);
    }
    for (int scan = 0; scan < scans; ++scan)
        made->scan();
    for (const auto &detail : std::as_const(made->batch))
        made->all.append(made->handler.results().value(detail->bssid));
    return made;
}

// The widget painted as the screen would, into an image of its size; charts drawing on a worker
// are waited for and painted again once drawn. Out of line, so that a profile (callgrind) tells
// the first drawing from the measured ones by the calling line.
[[gnu::noinline]] void paint(QWidget &widget, QImage &image)
{
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const auto charts = widget.findChildren<ChartViewBase *>();
    const auto drawing = [&charts] {
        return std::any_of(charts.cbegin(), charts.cend(),
                           [](const ChartViewBase *chart) { return !chart->isPlotCurrent(); });
    };
    if (!drawing())
        return;
    while (drawing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
}

std::unique_ptr<SignalChartView> signalPage()
{
    auto page = std::make_unique<SignalChartView>();
    page->resize(1042, 382); // a plot of about 1000 × 300
    page->show();
    return page;
}

// Redraws the signal page, and with `newScans` first merges a scan before each redraw (outside
// the measured time): the page's cost when a batch comes in rather than when the selection
// changes.
void measureSignalPage(benchmark::State &state, bool newScans)
{
    const auto made = records(50, int(state.range(0)));
    auto page = signalPage();
    const WifiDetailResultList selected = made->all.mid(0, 5);
    QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
    page->updateSelectedDetails(selected, made->all);
    paint(*page, image);
    // The two halves apart, to see where the time goes.
    QElapsedTimer clock;
    double dataMs = 0;
    double paintMs = 0;
    for (auto _ : state) {
        if (newScans) {
            state.PauseTiming();
            made->scan();
            state.ResumeTiming();
        }
        clock.start();
        page->updateSelectedDetails(selected, made->all);
        dataMs += double(clock.nsecsElapsed()) / 1e6;
        clock.start();
        paint(*page, image);
        paintMs += double(clock.nsecsElapsed()) / 1e6;
    }
    state.counters["data_ms"] = benchmark::Counter(dataMs, benchmark::Counter::kAvgIterations);
    state.counters["paint_ms"] = benchmark::Counter(paintMs, benchmark::Counter::kAvgIterations);
    const auto *chart = page->findChild<LineChartView *>("signalChartView");
    state.counters["plot_width"] = chart->plotRect().width();
    state.counters["plot_height"] = chart->plotRect().height();
}

void signalPageRedraw(benchmark::State &state)
{
    measureSignalPage(state, false);
}

void signalPageNewScan(benchmark::State &state)
{
    measureSignalPage(state, true);
}

// The page as the scanner window opens on it, nothing selected: every network's line faint and
// unfilled, none hiding another. A new scan before each redraw (outside the measured time), after
// a minute's scans and after an hour's: what a batch costs as the history grows.
void signalPageNoneSelected(benchmark::State &state)
{
    const auto made = records(int(state.range(0)), int(state.range(1)));
    auto page = signalPage();
    QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
    page->updateSelectedDetails({}, made->all);
    paint(*page, image);
    for (auto _ : state) {
        state.PauseTiming();
        made->scan();
        state.ResumeTiming();
        page->updateSelectedDetails({}, made->all);
        paint(*page, image);
    }
}

// The page's first drawing: every line made from all of its record's beacons.
void signalPageFirstDraw(benchmark::State &state)
{
    const auto made = records(50, int(state.range(0)));
    const WifiDetailResultList selected = made->all.mid(0, 5);
    for (auto _ : state) {
        state.PauseTiming();
        auto page = signalPage();
        QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
        state.ResumeTiming();
        page->updateSelectedDetails(selected, made->all);
        paint(*page, image);
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
}

void signalPageHover(benchmark::State &state)
{
    const auto made = records(50, 720);
    auto page = signalPage();
    page->updateSelectedDetails(made->all.mid(0, 5), made->all);
    QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
    paint(*page, image);
    int step = 0;
    for (auto _ : state) {
        page->mouseMoved(QPointF(20 + (step++ * 37) % 980, 150));
        paint(*page, image);
    }
}

void spectrumRedraw(benchmark::State &state)
{
    const auto made = records(200, 1);
    auto page = std::make_unique<SpectrumView>();
    page->resize(1020, 660);
    page->show();
    page->setSelectedDetails(made->all.mid(0, 10));
    QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
    page->updateChart(made->all); // the name labels made, the fonts loaded
    paint(*page, image);
    QElapsedTimer clock;
    double dataMs = 0;
    double paintMs = 0;
    for (auto _ : state) {
        clock.start();
        page->updateChart(made->all);
        dataMs += double(clock.nsecsElapsed()) / 1e6;
        clock.start();
        paint(*page, image);
        paintMs += double(clock.nsecsElapsed()) / 1e6;
    }
    state.counters["data_ms"] = benchmark::Counter(dataMs, benchmark::Counter::kAvgIterations);
    state.counters["paint_ms"] = benchmark::Counter(paintMs, benchmark::Counter::kAvgIterations);
}

void detailPageRedraw(benchmark::State &state)
{
    const auto made = records(2000, 1, 2); // 500 of them on channel 1
    auto page = std::make_unique<NetworkDetailView>();
    page->resize(1020, 360);
    page->show();
    QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
    page->updateSelectedDetails({made->all.front()}, made->all);
    paint(*page, image);
    for (auto _ : state) {
        page->updateSelectedDetails({made->all.front()}, made->all);
        paint(*page, image);
    }
}

} // namespace

BENCHMARK(signalPageRedraw)->Arg(720)->Arg(7200)->Unit(benchmark::kMillisecond);
BENCHMARK(signalPageNewScan)->Arg(7200)->Unit(benchmark::kMillisecond);
BENCHMARK(signalPageNoneSelected)
    ->Args({10000, 12})
    ->Args({10000, 720})
    ->Args({10000, 2160})
    ->Args({10000, 4320})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(signalPageFirstDraw)->Arg(720)->Arg(7200)->Unit(benchmark::kMillisecond);
BENCHMARK(signalPageHover)->Unit(benchmark::kMillisecond);
BENCHMARK(spectrumRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(detailPageRedraw)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
