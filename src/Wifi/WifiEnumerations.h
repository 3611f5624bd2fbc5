// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <limits>

namespace Linkpace {

// The Wi-Fi enumerations travel as the raw numbers the rest of the program (and its settings)
// already knows them by; the scanner and the link views give each number its text.

enum class CWSecurity : qint64 {
    None = 0,
    WEP = 1,
    WPAPersonal = 2,
    WPAPersonalMixed = 3,
    WPA2Personal = 4,
    Personal = 5,
    DynamicWEP = 6,
    WPAEnterprise = 7,
    WPAEnterpriseMixed = 8,
    WPA2Enterprise = 9,
    Enterprise = 10,
    WPA3Personal = 11,
    WPA3Enterprise = 12,
    WPA3Transition = 13,
    Unknown = std::numeric_limits<qint64>::max(),
};

enum class CWPHYMode : qint64 {
    None = 0,
    Mode11a = 1,
    Mode11b = 2,
    Mode11g = 3,
    Mode11n = 4,
    Mode11ac = 5,
    Mode11ax = 6,
    Mode11be = 7, // no framework number exists for 802.11be: the next free one
};

enum class CWChannelBand : qint64 {
    Unknown = 0,
    Band2GHz = 1,
    Band5GHz = 2,
    Band6GHz = 3,
};

enum class CWChannelWidth : qint64 {
    Unknown = 0,
    Width20MHz = 1,
    Width40MHz = 2,
    Width80MHz = 3,
    Width160MHz = 4,
    Width320MHz = 5, // no framework number exists for 320 MHz: the next free one
};

enum class CWEventType : qint64 {
    None = 0,
    PowerDidChange = 1,
    SSIDDidChange = 2,
    BSSIDDidChange = 3,
    CountryCodeDidChange = 4,
    LinkDidChange = 5,
    LinkQualityDidChange = 6,
    ModeDidChange = 7,
    ScanCacheUpdated = 8,
};

} // namespace Linkpace
