// One traffic query as the status item makes it every second: read and sum the counters of every
// interface. Run through bench/network-traffic.sh for the 50-interface case.
#include "Util/NetworkInfo.h"

#include <benchmark/benchmark.h>

using namespace Linkpace;

namespace {

void getNetworkTraffic(benchmark::State &state)
{
    NetworkInfo info(std::make_unique<RtnetlinkCounters>(), std::nullopt);
    qsizetype keys = 0;
    for (auto _ : state)
        keys = info.getNetworkTraffic().value_or(QVariantMap()).size();
    if (keys != 4)
        state.SkipWithError("the interface counters could not be read");
}

} // namespace

BENCHMARK(getNetworkTraffic)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
