// SPDX-License-Identifier: GPL-3.0-or-later
// The grouping sidebar with many networks: 10,000 records of 6,000 names and 500 vendors.
// `regroup` is the work off the main thread; `installOnTheMainThread` is what each batch costs
// the main thread afterwards (the groups shown, the outline laid out and drawn, the choice
// restored), with every group unfolded and every value new to the outline.
#include "Scanner/Records/FilterListGrouping.h"
#include "Scanner/Sidebar/WifiFilterListViewController.h"

#include <QApplication>
#include <QTreeView>

#include <benchmark/benchmark.h>

using namespace Linkpace;

namespace {

constexpr int kRecords = 10000;
constexpr int kNames = 6000;
constexpr int kVendors = 500;
const QString kChosen = QStringLiteral("Home");

// Every key text starts with `prefix`, so two sets with different prefixes share no value but
// the chosen network name.
WifiDetailResultList makeRecords(const QString &prefix)
{
    static const char *const modes[] = {"a/ac/n", "b/g/n", "a/ac/ax/n", "b/g", "Unknown"};
    static const char *const widths[] = {"20 MHz", "40 MHz", "80 MHz", "160 MHz"};
    static const char *const securities[] = {"None", "WPA2 Personal", "WPA3 Personal",
                                             "WPA2 Enterprise", "WPA PersonalWPA2 Personal"};
    WifiDetailResultList records;
    records.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        auto detail = std::make_shared<WifiDetail>();
        const int name = i % kNames;
        detail->ssid = name == 0
            ? kChosen
            : prefix + QStringLiteral("FRITZ!Box 7590 %1").arg(name * 7919 % 99991);
        detail->vendor = prefix + QStringLiteral("Vendor %1 Inc.").arg(i % kVendors);
        detail->strModes = prefix + QLatin1String(modes[i % 5]);
        detail->strBandWidth = prefix + QLatin1String(widths[i % 4]);
        detail->strSecurity = prefix + QLatin1String(securities[i % 5]);
        records.append(std::make_shared<WifiDetailResult>(detail));
    }
    return records;
}

void regroup(benchmark::State &state)
{
    const WifiDetailResultList records = makeRecords(QString());
    qsizetype names = 0;
    for (auto _ : state)
        names = groupFilterLists(records)[0].size();
    state.counters["names"] = double(names);
}

void installOnTheMainThread(benchmark::State &state)
{
    const std::array<WifiDetailResultList, 2> sets = {makeRecords(QStringLiteral("A ")),
                                                      makeRecords(QStringLiteral("B "))};
    WifiFilterListViewController sidebar;
    std::function<void()> held;
    sidebar.setRegroupExecutor([&](std::function<void()> work) { held = std::move(work); });
    sidebar.resize(260, 800);
    sidebar.show();
    const auto installAndDraw = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        sidebar.outlineView()->viewport()->repaint();
    };
    // Unfolded, with the shared name chosen.
    sidebar.updateFilters(sets[1]);
    held();
    installAndDraw();
    sidebar.outlineView()->expandAll();
    const QModelIndex names = sidebar.outlineView()->model()->index(0, 0);
    const FilterListItems &values = sidebar.networkNameListModel()->children();
    const auto chosen = std::find_if(values.cbegin(), values.cend(),
                                     [](const auto &item) { return item->itemName() == kChosen; });
    sidebar.outlineView()->selectionModel()->select(
        sidebar.outlineView()->model()->index(int(chosen - values.cbegin()), 0, names),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);

    size_t turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sidebar.updateFilters(sets[turn++ % 2]);
        held(); // the grouping, off the main thread in the program
        state.ResumeTiming();
        installAndDraw();
    }
    state.counters["rows"] = double(sidebar.outlineView()->model()->rowCount(names));
    state.counters["unfolded"] = double(sidebar.outlineView()->isExpanded(names));
    state.counters["chosen"] = double(bool(sidebar.selectedItem()));
}

} // namespace

BENCHMARK(regroup)->Unit(benchmark::kMillisecond);
BENCHMARK(installOnTheMainThread)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
