// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiChannel.h"

namespace Linkpace {

// The 2.4 GHz channels are five MHz apart from 2407. The 6 GHz channels count from 5950, and the 5
// GHz channels from 5000.
std::optional<WifiChannel> WifiChannel::fromFrequency(int megahertz)
{
    const auto make = [](int number, CWChannelBand band) {
        return WifiChannel {number, band, CWChannelWidth::Unknown};
    };
    // 2484 lies 77 MHz above 2407, which is off the 5 MHz grid, so channel 14 needs its own case.
    if (megahertz == 2484)
        return make(14, CWChannelBand::Band2GHz);
    // For example, 2437 gives (2437 − 2407) / 5 = 6.
    if (megahertz >= 2412 && megahertz <= 2472 && (megahertz - 2407) % 5 == 0)
        return make((megahertz - 2407) / 5, CWChannelBand::Band2GHz);
    // 6 GHz channel 2 sits below the regular 20 MHz grid.
    if (megahertz == 5935)
        return make(2, CWChannelBand::Band6GHz);
    // For example, 5955 gives channel 1, and 7115 gives channel 233.
    if (megahertz >= 5955 && megahertz <= 7115 && (megahertz - 5950) % 5 == 0)
        return make((megahertz - 5950) / 5, CWChannelBand::Band6GHz);
    // For example, 5180 gives channel 36.
    if (megahertz >= 5000 && megahertz <= 5925 && megahertz % 5 == 0)
        return make((megahertz - 5000) / 5, CWChannelBand::Band5GHz);
    // Japan's 4.9 GHz channels.
    if (megahertz >= 4910 && megahertz <= 4980 && megahertz % 5 == 0)
        return make((megahertz - 4000) / 5, CWChannelBand::Band5GHz);
    return std::nullopt;
}

} // namespace Linkpace
