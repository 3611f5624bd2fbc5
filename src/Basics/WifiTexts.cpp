// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiTexts.h"

#include <QLatin1StringView>

#include <limits>
#include <span>

namespace Linkpace {

namespace {

// One raw value of an enumeration, with its text in each of the three forms.
struct Row
{
    qint64 raw;
    const char *link;
    const char *scanner;
    const char *wifiInfo;
};

// Security's own marker for an unknown kind. It is matched like any other raw value, so its row
// gives "Unknown" in the Scanner and WifiInfo forms and empty text in the Link form.
constexpr qint64 kUnknownSecurity = std::numeric_limits<qint64>::max();

// A value without a row of its own: the last row, whose `raw` is never matched.
constexpr qint64 kOther = std::numeric_limits<qint64>::min();

// Row order does not matter except that the kOther row must come last. Its empty Link text is what
// makes shortSecurityName empty for an unlisted kind.
constexpr Row kSecurity[] = {
    {0, "None", "None", "-"},
    {1, "WEP", "WEP", "WEP"},
    {2, "WPA Personal", "WPA Personal", "WPA Personal"},
    {3, "WPA/WPA2 Personal", "WPA Personal Mixed", "WPA/WPA2 Personal"},
    {4, "WPA2 Personal", "WPA2 Personal", "WPA2 Personal"},
    {5, "Personal", "Personal", "Unknown"},
    {6, "Dynamic WEP", "Dynamic WEP", "Dynamic WEP"},
    {7, "WPA Enterprise", "WPA Enterprise", "WPA Enterprise"},
    {8, "WPA/WPA2 Enterprise", "WPA Enterprise Mixed", "WPA Enterprise"},
    {9, "WPA2 Enterprise", "WPA2 Enterprise", "WPA2 Enterprise"},
    {10, "WPA Enterprise", "Enterprise", "Unknown"},
    {11, "WPA3 Personal", "WPA3 Personal", "WPA3 Personal"},
    {12, "WPA3 Enterprise", "WPA3 Enterprise", "WPA3 Enterprise"},
    {13, "WPA2/WPA3 Personal", "WPA3 Transition", "WPA2/WPA3 Personal"},
    {kUnknownSecurity, "", "Unknown", "Unknown"},
    {kOther, "", "unknown default", "Unknown"},
};

// PHY mode 0 has no Link text and shows "-" in the WifiInfo form.
constexpr Row kPhyMode[] = {
    {0, "", "none", "-"},
    {1, "802.11a", "a", "802.11a"},
    {2, "802.11b", "b", "802.11b"},
    {3, "802.11g", "g", "802.11g"},
    {4, "802.11n", "n", "802.11n"},
    {5, "802.11ac", "ac", "802.11ac"},
    {6, "802.11ax", "ax", "802.11ax"},
    {7, "802.11be", "be", "802.11be"},
    {kOther, "", "", "Unknown"},
};

// The WifiInfo column is lowercase without a space ("5GHz"), unlike the other two forms.
constexpr Row kChannelBand[] = {
    {0, "Unknown MHz", "Unknown", "unknown"},
    {1, "2.4 GHz", "2.4 GHz", "2.4GHz"},
    {2, "5 GHz", "5 GHz", "5GHz"},
    {3, "6 GHz", "6 GHz", "6GHz"},
    {kOther, "", "", "other"},
};

constexpr Row kChannelWidth[] = {
    {0, "Unknown MHz", "Unknown", "--"},
    {1, "20 MHz", "20 MHz", "20MHz"},
    {2, "40 MHz", "40 MHz", "40MHz"},
    {3, "80 MHz", "80 MHz", "80MHz"},
    {4, "160 MHz", "160 MHz", "160MHz"},
    {5, "320 MHz", "320 MHz", "320MHz"},
    {kOther, "", "", "--"},
};

// A linear search over every row except the last; when nothing matches, the last row is used. Each
// table must therefore be non-empty and end with its fallback. For example, PHY mode 9 gives
// "Unknown" in the WifiInfo form and empty text in the Link form.
QString lookUp(std::span<const Row> table, qint64 raw, WifiTextForm form)
{
    const Row *row = &table.back();
    // Leaving out the last row keeps a raw value equal to kOther from being matched as if it were
    // listed.
    for (const Row &candidate : table.first(table.size() - 1)) {
        if (candidate.raw == raw) {
            row = &candidate;
            break;
        }
    }
    switch (form) {
    case WifiTextForm::Link:
        return QLatin1StringView(row->link);
    case WifiTextForm::Scanner:
        return QLatin1StringView(row->scanner);
    case WifiTextForm::WifiInfo:
        return QLatin1StringView(row->wifiInfo);
    }
    // Reached only for a form value outside the enumeration, and gives empty text.
    return {};
}

} // namespace

// A negative security value falls to the fallback row, so its Scanner text is "unknown default".
QString securityText(qint64 security, WifiTextForm form)
{
    return lookUp(kSecurity, security, form);
}

QString phyModeText(qint64 mode, WifiTextForm form)
{
    return lookUp(kPhyMode, mode, form);
}

QString channelBandText(qint64 band, WifiTextForm form)
{
    return lookUp(kChannelBand, band, form);
}

QString channelWidthText(qint64 width, WifiTextForm form)
{
    return lookUp(kChannelWidth, width, form);
}

} // namespace Linkpace
