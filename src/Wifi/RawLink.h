// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <optional>

namespace Linkpace {

// The family of the transmit rate the station last used, from the rate's MCS fields.
enum class RateFamily { Legacy, HT, VHT, HE, EHT };

// The joined link as nl80211 reports it (interface, station and regulatory records), nothing
// interpreted yet. BssParser turns it, with the joined BSS, into a WifiLink.
struct RawLink
{
    QByteArray bssid; // 6 bytes
    QByteArray ssid; // from the interface record; may be empty
    std::optional<int> frequency; // MHz
    std::optional<int> channelWidth; // nl80211_chan_width
    std::optional<int> signalDbm;
    std::optional<int> txBitrate; // units of 100 kbit/s
    RateFamily txFamily = RateFamily::Legacy;
    QByteArray regulatoryCountry; // alpha2 of the regulatory domain, "00" for the world
};

} // namespace Linkpace
