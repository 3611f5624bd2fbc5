// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>

#include <optional>

namespace Linkpace {

// One BSS as nl80211 reports it (and as a simulated scene describes it): nothing interpreted
// yet. BssParser turns it into a WifiNetwork.
struct RawBss
{
    QByteArray bssid; // 6 bytes when known
    std::optional<int> frequency; // MHz
    std::optional<int> signalMbm; // 1/100 dBm
    quint16 capability = 0;
    std::optional<int> beaconInterval; // time units
    QByteArray informationElements;
    bool associated = false; // the interface is joined to this BSS
};

// The noise floor per frequency (MHz → dBm), from the radio's channel survey.
using SurveyNoise = QHash<int, int>;

} // namespace Linkpace
