// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WifiChannel.h"
#include "WifiEnumerations.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace Linkpace {

// One network seen by a scan. Every text comes from the air: show it as plain text only.
struct WifiNetwork
{
    std::optional<QString> bssid; // "aa:bb:cc:dd:ee:ff"
    QByteArray ssidData; // the SSID's bytes as sent, at most 32
    std::optional<QString> ssid; // ssidData as UTF-8, invalid bytes replaced; absent when hidden
    std::optional<QString> countryCode; // two upper-case letters
    std::optional<int> rssiValue; // dBm
    std::optional<int> noiseMeasurement; // dBm
    std::optional<WifiChannel> wlanChannel;
    std::optional<int> beaconInterval; // time units
    bool ibss = false;

    // The kinds and modes the network offers; the parser fills them.
    quint32 securityKinds = 0;
    quint32 phyModes = 0;

    // The highest data rates the HE (802.11ax) and EHT (802.11be) capabilities announce, in
    // Mbit/s; 0 without them. The older modes' rates are fixed figures of the scanner's.
    double heMaxRate = 0;
    double ehtMaxRate = 0;

    bool supportsSecurity(CWSecurity kind) const { return securityKinds & securityBit(kind); }
    bool supportsPHYMode(CWPHYMode mode) const { return phyModes & phyBit(mode); }

    // The one kind that describes the network best (the strongest it offers).
    CWSecurity security() const;

    static quint32 securityBit(CWSecurity kind);
    static quint32 phyBit(CWPHYMode mode);
};

} // namespace Linkpace
