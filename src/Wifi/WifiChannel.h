// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WifiEnumerations.h"

#include <optional>

namespace Linkpace {

// A channel as the radio uses it: number, band and width.
struct WifiChannel
{
    int channelNumber = 0;
    CWChannelBand channelBand = CWChannelBand::Unknown;
    CWChannelWidth channelWidth = CWChannelWidth::Unknown;

    // The channel of a centre frequency in MHz (2.4, 5 and 6 GHz), with an unknown width;
    // absent for frequencies outside these bands.
    static std::optional<WifiChannel> fromFrequency(int megahertz);

    bool operator==(const WifiChannel &) const = default;
};

} // namespace Linkpace
