// SPDX-License-Identifier: GPL-3.0-or-later
// The network table's main-thread cost, offscreen: a merged batch handed over (model, sort,
// filters, selection, summary, the delegate's lists), alone and with the table of a 1280×800
// view drawn anew (grabbed, so the drawing surely happens), and a keystroke in the search field.
#include "Platform/UserDefaults.h"
#include "Resources/Resources.h"
#include "Scanner/Table/WifiListViewController.h"
#include "Wifi/SimulatedBackend.h"
#include "Wifi/WifiClient.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Linkpace;

namespace {

QList<std::shared_ptr<const WifiDetail>> makeBatch(int count, int scan)
{
    static const QString bands[] = {QStringLiteral("2.4 GHz"), QStringLiteral("5 GHz")};
    QList<std::shared_ptr<const WifiDetail>> batch;
    for (int i = 0; i < count; ++i) {
        auto detail = std::make_shared<WifiDetail>();
        detail->bssid = QStringLiteral("02:00:00:%1:%2:%3")
                            .arg(i >> 16 & 0xff, 2, 16, QChar(u'0'))
                            .arg(i >> 8 & 0xff, 2, 16, QChar(u'0'))
                            .arg(i & 0xff, 2, 16, QChar(u'0'));
        detail->ssid = QStringLiteral("Network %1").arg(i * 7919 % count);
        detail->vendor = QStringLiteral("Vendor %1").arg(i % 97);
        detail->channel = i % 2 ? 36 + 4 * (i % 8) : 1 + i % 11;
        detail->strBand = bands[i % 2];
        detail->security = {i % 5 ? qint64(CWSecurity::WPA2Personal) : qint64(CWSecurity::None)};
        detail->rssi = -40 - (i + scan) % 50;
        detail->noise = -92;
        detail->snr = detail->rssi + 92;
        batch.append(detail);
    }
    return batch;
}

struct Table
{
    QTemporaryDir dir;
    UserDefaults defaults {dir.filePath("Linkpace.ini")};
    WifiClient client {std::make_shared<SimulatedBackend>(*WifiScene::fromJson("{}", nullptr))};
    WifiDetailResultHandler handler;
    qsizetype shown = 0; // the rows the table last told, as the chart pane hears them
    std::unique_ptr<WifiListViewController> list;
    int scan = 0;
    const int records;

    Table(int count, int selectEvery) : records(count)
    {
        list.reset(WifiListViewController::create({&handler, &client, &defaults}));
        QObject::connect(list.get(), &WifiListViewController::wifiListDidChange,
                         [this](const WifiDetailResultList &, const WifiDetailResultList &rows) {
                             shown = rows.size();
                         });
        list->resize(1280, 800);
        handOver();
        // Sorted by mean signal (it changes every batch), with some rows selected.
        list->contentTableView()->sortByColumn(WifiListModel::signalAvgColumn, Qt::DescendingOrder);
        for (int row = 0; row < count; row += selectEvery)
            list->contentTableView()->selectionModel()->select(list->rows()->index(row, 0),
                                                               QItemSelectionModel::Select
                                                                   | QItemSelectionModel::Rows);
    }

    // One merged batch handed over as the scanner window does.
    void handOver()
    {
        handler.mergeScanBatch(makeBatch(records, ++scan), [this](const WifiDetailResultList &all) {
            list->setWifiDetailResults(all);
            list->applyFilters();
        });
    }
};

void batch(benchmark::State &state)
{
    Table table(int(state.range(0)), 10);
    const bool repaint = state.range(1);
    if (repaint)
        table.list->show();
    for (auto _ : state) {
        state.PauseTiming(); // the merge is bench_merge's
        const auto batch = makeBatch(table.records, ++table.scan);
        WifiDetailResultList all;
        table.handler.mergeScanBatch(batch,
                                     [&](const WifiDetailResultList &records) { all = records; });
        state.ResumeTiming();
        table.list->setWifiDetailResults(all);
        table.list->applyFilters();
        if (repaint)
            benchmark::DoNotOptimize(table.list->contentTableView()->viewport()->grab());
    }
    state.counters["shown"] = double(table.shown);
}

void searchKeystroke(benchmark::State &state)
{
    Table table(2000, int(state.range(1)));
    const bool repaint = state.range(0);
    if (repaint)
        table.list->show();
    // Typing "Network 1" and taking the last character back, over and over.
    const QString texts[] = {QStringLiteral("Network 1"), QStringLiteral("Network ")};
    int i = 0;
    for (auto _ : state) {
        table.list->filterSearchField()->setText(texts[i++ % 2]);
        if (repaint)
            benchmark::DoNotOptimize(table.list->contentTableView()->viewport()->grab());
    }
    state.counters["shown"] = double(table.shown);
}

} // namespace

BENCHMARK(batch)
    ->ArgsProduct({{2000, 10000}, {0, 1}})
    ->ArgNames({"records", "repaint"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// One selected row (the joined network), or a tenth of the rows.
BENCHMARK(searchKeystroke)
    ->ArgsProduct({{0, 1}, {2000, 10}})
    ->ArgNames({"repaint", "selectEvery"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Resources::installTranslations(application);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
