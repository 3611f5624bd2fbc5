// SPDX-License-Identifier: GPL-3.0-or-later
// The vendor list: loading the built-in list once, and one lookup per network of a scan.
#include "Scanner/Records/VendorList.h"

#include <benchmark/benchmark.h>

using namespace Linkpace;

namespace {

void loadBuiltInList(benchmark::State &state)
{
    qsizetype entries = 0;
    for (auto _ : state)
        entries = VendorList::load().size();
    state.counters["entries"] = double(entries);
}

void lookUpOneBssid(benchmark::State &state)
{
    const VendorList list = VendorList::load();
    const QString bssid = QStringLiteral("00:00:0c:12:34:56");
    for (auto _ : state)
        benchmark::DoNotOptimize(list.vendorName(bssid));
}

} // namespace

BENCHMARK(loadBuiltInList)->Unit(benchmark::kMillisecond);
BENCHMARK(lookUpOneBssid);
BENCHMARK_MAIN();
