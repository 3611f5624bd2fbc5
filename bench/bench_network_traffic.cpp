// SPDX-License-Identifier: GPL-3.0-or-later
// One traffic query as the link sampler makes it every second: look for route and link changes,
// read the counters and sum those of the links to the outside. Beside it, one local-address
// query: the route dump that finds the default route. Run through bench/network-traffic.sh for
// the 50-interface case.
#include "Link/NetworkInfo.h"

#include <benchmark/benchmark.h>

using namespace Linkpace;

namespace {

void networkTraffic(benchmark::State &state)
{
    NetworkInfo info(std::make_unique<RtnetlinkCounters>(), std::nullopt);
    bool read = false;
    for (auto _ : state)
        read = info.networkTraffic().has_value();
    if (!read)
        state.SkipWithError("the interface counters could not be read");
}

void getLocalIPAddress(benchmark::State &state)
{
    NetworkInfo info(std::make_unique<RtnetlinkCounters>(), std::nullopt);
    bool found = false;
    for (auto _ : state)
        info.getLocalIPAddress([&found](const auto &addresses) { found = addresses.has_value(); });
    if (!found)
        state.SkipWithError("no default route with a router and an address");
}

} // namespace

BENCHMARK(networkTraffic)->Unit(benchmark::kMicrosecond);
BENCHMARK(getLocalIPAddress)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
