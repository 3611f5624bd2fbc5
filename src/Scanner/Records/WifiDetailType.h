// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace Linkpace {

// The network table's 17 data columns, as the column settings name them. Stored by raw text
// (the case's name), so the order below never reaches the settings file.
enum class WifiDetailType {
    ssid,
    bssid,
    annotations,
    vendor,
    channel,
    channelWidth,
    noiseLevel,
    snr,
    signal,
    signalMax,
    signalMin,
    signalAvg,
    band,
    mode,
    maxRate,
    security,
    countryCode,
};

// The same cases with annotations before bssid: they name a column's description text.
enum class WifiDetailDescriptionType {
    ssid,
    annotations,
    bssid,
    vendor,
    channel,
    channelWidth,
    noiseLevel,
    snr,
    signal,
    signalMax,
    signalMin,
    signalAvg,
    band,
    mode,
    maxRate,
    security,
    countryCode,
};

inline constexpr int kWifiDetailTypeCount = 17;

// Every case in declaration order.
QList<WifiDetailType> allWifiDetailTypes();

QString rawValue(WifiDetailType type);
QString rawValue(WifiDetailDescriptionType type);
// Absent for a text that names no case.
std::optional<WifiDetailType> wifiDetailTypeFromRaw(const QString &raw);
std::optional<WifiDetailDescriptionType> wifiDetailDescriptionTypeFromRaw(const QString &raw);

// The case of the other enumeration with the same raw text.
WifiDetailDescriptionType descriptionTypeOf(WifiDetailType type);

// The column's title ("List.Type.Vendor"), also the network table's header key.
QString titleKey(WifiDetailType type);
QString localizedTitle(WifiDetailType type);
// "List.Type.Vendor.description".
QString localizedDescription(WifiDetailDescriptionType type);

} // namespace Linkpace
