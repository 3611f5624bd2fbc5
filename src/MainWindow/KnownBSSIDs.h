// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Linkpace {

class UserDefaults;

// The access points seen under each network name, for the suspicious-network warning: one list per
// SSID, its BSSIDs joined by ";" in the order they were first recorded. Nothing ever removes one.
// A list is kept under the SSID's bytes in a group of its own (Settings::knownBSSIDs), so that no
// network name reaches another setting or another network's list.
class KnownBSSIDs
{
public:
    enum Check {
        Unknown = -1, // no SSID, no BSSID, or no list for the name yet
        Known = 0,
        NewAccessPoint = 1, // a known name seen with another access point
    };

    explicit KnownBSSIDs(UserDefaults &defaults);

    // The stored list as it is; absent when the name has none.
    std::optional<QString> list(const QByteArray &ssid) const;

    // Known when the list contains the BSSID anywhere in its text (a plain substring test).
    Check checkKnownBSSID(const QByteArray &ssid, const QString &bssid) const;
    // Records the BSSID under the name unless the list holds it already; a BSSID shorter than
    // 5 characters is not recorded.
    void trustBSSID(const QByteArray &ssid, const QString &bssid);

private:
    UserDefaults &m_defaults;
};

} // namespace Linkpace
