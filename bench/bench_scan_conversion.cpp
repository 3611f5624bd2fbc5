// SPDX-License-Identifier: GPL-3.0-or-later
// Converting the scan results of a crowded place (500 networks) into one batch of records.
#include "Scanner/Records/WifiDiscovery.h"

#include <benchmark/benchmark.h>

using namespace Linkpace;

namespace {

void convertFiveHundredNetworks(benchmark::State &state)
{
    QList<WifiNetwork> networks;
    for (int i = 0; i < 500; ++i) {
        WifiNetwork network;
        // The BSSID writes i's high and low bytes as two hex digits each, so all 500 addresses
        // differ; for example, i = 300 (0x12c) gives "00:00:0c:01:2c:01".
        network.bssid = QStringLiteral("00:00:0c:%1:%2:01")
                            .arg(i >> 8, 2, 16, QChar(u'0'))
                            .arg(i & 0xff, 2, 16, QChar(u'0'));
        network.ssid = QStringLiteral("Network %1").arg(i);
        // The signal steps from -40 down to -89 dBm and repeats every 50 networks; for example, i
        // = 49 gives -89.
        network.rssiValue = -40 - i % 50;
        network.noiseMeasurement = -92;
        network.wlanChannel = WifiChannel {36, CWChannelBand::Band5GHz, CWChannelWidth::Width80MHz};
        network.phyModes = WifiNetwork::phyBit(CWPHYMode::Mode11a)
            | WifiNetwork::phyBit(CWPHYMode::Mode11n) | WifiNetwork::phyBit(CWPHYMode::Mode11ac);
        network.securityKinds = WifiNetwork::securityBit(CWSecurity::WPA2Personal);
        networks.append(network);
    }
    WifiLink joined;
    // The joined link takes network 250's BSSID, so one network of the batch matches it.
    joined.bssid = networks[250].bssid;
    // The vendor list is loaded before the timed loop, so only the conversion is measured.
    const VendorList vendors = VendorList::load();
    for (auto _ : state)
        benchmark::DoNotOptimize(WifiDiscovery::convert(networks, joined, vendors));
}

} // namespace

BENCHMARK(convertFiveHundredNetworks)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
