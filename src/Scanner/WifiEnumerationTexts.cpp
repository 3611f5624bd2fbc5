/*
 * Turns the raw numbers of the Wi-Fi enumerations into the scanner's English texts by indexing one
 * fixed table per enumeration. A number outside its table falls back to a text of each function's
 * own, which is empty for all but security.
 */
#include "WifiEnumerationTexts.h"

#include "Platform/Wifi/WifiEnumerations.h"

#include <array>

namespace Linkpace {

namespace {

template<size_t N>
QString fromTable(const std::array<const char *, N> &texts, qint64 raw, const char *other)
{
    // The check rejects negatives and anything at N or above. For example, a PHY mode of 6 lies
    // past the six-entry table and gives the fallback.
    return QLatin1String(raw >= 0 && raw < qint64(N) ? texts[size_t(raw)] : other);
}

} // namespace

QString securityDescription(qint64 security)
{
    static constexpr std::array<const char *, 14> texts = {
        "None",       "WEP",           "WPA Personal",    "WPA Personal Mixed",   "WPA2 Personal",
        "Personal",   "Dynamic WEP",   "WPA Enterprise",  "WPA Enterprise Mixed", "WPA2 Enterprise",
        "Enterprise", "WPA3 Personal", "WPA3 Enterprise", "WPA3 Transition"};
    // This is tested before the table, so this raw value reads "Unknown" whether or not it falls
    // inside the table's range.
    if (security == qint64(CWSecurity::Unknown))
        return QStringLiteral("Unknown");
    // Numbers 0 to 13 index the table, and anything else gives this fallback.
    return fromTable(texts, security, "unknown default");
}

QString channelWidthDescription(qint64 width)
{
    static constexpr std::array<const char *, 5> texts = {"Unknown", "20 MHz", "40 MHz", "80 MHz",
                                                          "160 MHz"};
    return fromTable(texts, width, "");
}

QString phyModeDescription(qint64 mode)
{
    static constexpr std::array<const char *, 6> texts = {"none", "a", "b", "g", "n", "ac"};
    return fromTable(texts, mode, "");
}

QString channelBandDescription(qint64 band)
{
    static constexpr std::array<const char *, 3> texts = {"Unknown", "2.4 GHz", "5 GHz"};
    return fromTable(texts, band, "");
}

} // namespace Linkpace
