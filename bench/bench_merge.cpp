// SPDX-License-Identifier: GPL-3.0-or-later
// Merge cost of the scanner's records once they are large: 2,000 networks seen for an hour
// (720 beacons each), then one batch of 500 networks.
#include "Scanner/Records/WifiDetailResultHandler.h"

#include <benchmark/benchmark.h>

using namespace Linkpace;

namespace {

QList<std::shared_ptr<const WifiDetail>> makeBatch(int count, int offset)
{
    QList<std::shared_ptr<const WifiDetail>> batch;
    for (int i = 0; i < count; ++i) {
        auto detail = std::make_shared<WifiDetail>();
        detail->bssid = QStringLiteral("02:00:00:%1:%2:%3")
                            .arg((i + offset) >> 16 & 0xff, 2, 16, QChar(u'0'))
                            .arg((i + offset) >> 8 & 0xff, 2, 16, QChar(u'0'))
                            .arg((i + offset) & 0xff, 2, 16, QChar(u'0'));
        detail->rssi = -40 - (i % 50);
        detail->noise = -92;
        detail->snr = detail->rssi + 92;
        batch.append(detail);
    }
    return batch;
}

void mergeIntoAnHourOfRecords(benchmark::State &state)
{
    WifiDetailResultHandler handler;
    const auto everyone = makeBatch(2000, 0);
    for (int scan = 0; scan < 720; ++scan)
        handler.mergeScanBatch(everyone, [](const WifiDetailResultList &) {});
    // Known networks only, so the record count stays at 2,000 however often it runs.
    const auto batch = makeBatch(500, 700);
    size_t received = 0;
    for (auto _ : state)
        handler.mergeScanBatch(batch,
                               [&](const WifiDetailResultList &all) { received = all.size(); });
    state.counters["records"] = double(received);
    // What the beacon arrays hold on the heap, room for later beacons included.
    double held = 0;
    double beacons = 0;
    for (const auto &record : handler.results()) {
        held += double(record->beacons().heapBytes());
        beacons += double(record->beacons().size());
    }
    state.counters["beacon_bytes"] = held / beacons;
}

} // namespace

BENCHMARK(mergeIntoAnHourOfRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
