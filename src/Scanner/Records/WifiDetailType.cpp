// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiDetailType.h"

#include "Basics/LocalizedText.h"

#include <array>

namespace Linkpace {

namespace {

// One raw text and one localization key for each column type.
struct TypeTexts
{
    const char16_t *raw;
    const char *titleKey;
};

// In the order of WifiDetailType.
constexpr std::array<TypeTexts, kWifiDetailTypeCount> kTypes = {{
    {u"ssid", "List.Type.NetworkName"},
    {u"bssid", "List.Type.BSSID"},
    {u"annotations", "List.Type.Annotations"},
    {u"vendor", "List.Type.Vendor"},
    {u"channel", "List.Type.Channel"},
    {u"channelWidth", "List.Type.ChannelWidth"},
    {u"noiseLevel", "List.Type.NoiseLevel"},
    {u"snr", "List.Type.SNR"},
    {u"signal", "List.Type.Signal"},
    {u"signalMax", "List.Type.MaxSignal"},
    {u"signalMin", "List.Type.MinSignal"},
    {u"signalAvg", "List.Type.AvgSignal"},
    {u"band", "List.Type.Band"},
    {u"mode", "List.Type.Mode"},
    {u"maxRate", "List.Type.MaxRate"},
    {u"security", "List.Type.Security"},
    {u"countryCode", "List.Type.CountryCode"},
}};

// The two enumerations differ only in where annotations and bssid stand.
constexpr int swapSecondAndThird(int index)
{
    // Swaps index 1 and index 2 and leaves every other index alone. The swap is its own inverse,
    // so the same function maps both ways: description annotations (1) goes to index 2, which is
    // kTypes' "annotations".
    return index == 1 ? 2 : index == 2 ? 1 : index;
}

} // namespace

QList<WifiDetailType> allWifiDetailTypes()
{
    QList<WifiDetailType> types;
    // Relies on the cases being numbered 0...16 without gaps.
    for (int i = 0; i < kWifiDetailTypeCount; ++i)
        types.append(WifiDetailType(i));
    return types;
}

QString rawValue(WifiDetailType type)
{
    // Indexes kTypes by the enum value, so kTypes must keep WifiDetailType's order.
    return QString::fromUtf16(kTypes[size_t(type)].raw);
}

QString rawValue(WifiDetailDescriptionType type)
{
    // Converts the description index to the column index before the lookup.
    return QString::fromUtf16(kTypes[size_t(swapSecondAndThird(int(type)))].raw);
}

std::optional<WifiDetailType> wifiDetailTypeFromRaw(const QString &raw)
{
    for (int i = 0; i < kWifiDetailTypeCount; ++i) {
        // An exact, case-sensitive match, so "SSID" names no case.
        if (raw == kTypes[size_t(i)].raw)
            return WifiDetailType(i);
    }
    return std::nullopt;
}

std::optional<WifiDetailDescriptionType> wifiDetailDescriptionTypeFromRaw(const QString &raw)
{
    const auto type = wifiDetailTypeFromRaw(raw);
    // Goes through the column type, so both enumerations accept exactly the same texts.
    return type ? std::optional(descriptionTypeOf(*type)) : std::nullopt;
}

WifiDetailDescriptionType descriptionTypeOf(WifiDetailType type)
{
    // WifiDetailType::bssid (1) becomes 2, which is WifiDetailDescriptionType::bssid.
    return WifiDetailDescriptionType(swapSecondAndThird(int(type)));
}

QString titleKey(WifiDetailType type)
{
    // The keys are ASCII, so the Latin-1 conversion keeps them as they are.
    return QString::fromLatin1(kTypes[size_t(type)].titleKey);
}

QString localizedTitle(WifiDetailType type)
{
    return Localizable::text(titleKey(type));
}

QString localizedDescription(WifiDetailDescriptionType type)
{
    const auto index = size_t(swapSecondAndThird(int(type)));
    // Description bssid (2) maps to index 1 and gives the key "List.Type.BSSID.description".
    return Localizable::text(QString::fromLatin1(kTypes[index].titleKey)
                             + QStringLiteral(".description"));
}

} // namespace Linkpace
