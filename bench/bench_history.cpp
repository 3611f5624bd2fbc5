// SPDX-License-Identifier: GPL-3.0-or-later
// The speed-test history at 100,000 and 1,000,000 records: opening the store and reading every
// record (as the first showing of the main window does), reading them again (each later showing)
// and saving one test.
#include "History/HistoryStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace Linkpace;

namespace {

// A store of `rows` tests, made once per size and kept for the run.
QString storeOf(qsizetype rows)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history-%1.sqlite").arg(rows));
    if (QFile::exists(path))
        return path;
    HistoryStore store(path);
    const QDateTime start = QDateTime::currentDateTimeUtc().addYears(-3);
    for (qsizetype i = 0; i < rows; ++i)
        store.insert(History {start.addSecs(i * 60), 95.37 + double(i % 100), qint32(i % 200),
                              QStringLiteral("Lindgren-Home-%1").arg(i % 7), 12.5});
    if (!store.save())
        qFatal("cannot make %s", qPrintable(path));
    return path;
}

// Bytes the program holds on the heap now, large blocks (mapped of their own) included.
double heapMegabytes()
{
    const struct mallinfo2 info = ::mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1e6;
}

void fetchAll(benchmark::State &state)
{
    const QString path = storeOf(state.range(0));
    HistoryStore store(path);
    if (!store.fetchAll()) // opened before the timing
        qFatal("cannot read %s", qPrintable(path));
    double held = 0;
    for (auto _ : state) {
        const double before = heapMegabytes();
        const auto records = store.fetchAll();
        held = std::max(held, heapMegabytes() - before);
        benchmark::DoNotOptimize(records);
    }
    state.counters["MB held"] = held;
}

void openAndFetchAll(benchmark::State &state)
{
    const QString path = storeOf(state.range(0));
    for (auto _ : state) {
        HistoryStore store(path);
        benchmark::DoNotOptimize(store.fetchAll());
    }
}

void saveOne(benchmark::State &state)
{
    const QString path = storeOf(state.range(0));
    HistoryStore store(path);
    if (!store.fetchAll())
        qFatal("cannot read %s", qPrintable(path));
    for (auto _ : state) {
        store.insert(History {QDateTime::currentDateTimeUtc(), 95.37, 17,
                              QStringLiteral("Lindgren-Home"), 12.5});
        if (!store.save())
            state.SkipWithError("save failed");
    }
}

} // namespace

BENCHMARK(openAndFetchAll)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(fetchAll)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(saveOne)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the SQL driver plugin needs one
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
