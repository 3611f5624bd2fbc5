// SPDX-License-Identifier: GPL-3.0-or-later
#include "KnownBSSIDs.h"

#include "Platform/Settings.h"

namespace Linkpace {

namespace {
// Only trustBSSID applies this bound; checkKnownBSSID tests any non-empty BSSID.
constexpr qsizetype kShortestBSSID = 5;
}

KnownBSSIDs::KnownBSSIDs(UserDefaults &defaults) : m_defaults(defaults) { }

std::optional<QString> KnownBSSIDs::list(const QByteArray &ssid) const
{
    return Settings::of(m_defaults).knownBSSIDs(ssid);
}

KnownBSSIDs::Check KnownBSSIDs::checkKnownBSSID(const QByteArray &ssid, const QString &bssid) const
{
    if (ssid.isEmpty() || bssid.isEmpty())
        return Unknown;
    // A missing list and an empty stored list both give Unknown, never NewAccessPoint.
    const QString known = list(ssid).value_or(QString());
    if (known.isEmpty())
        return Unknown;
    return known.contains(bssid) ? Known : NewAccessPoint;
}

void KnownBSSIDs::trustBSSID(const QByteArray &ssid, const QString &bssid)
{
    const QString known = list(ssid).value_or(QString());
    // A BSSID contained anywhere in the text, even inside a longer entry, is not added again.
    if ((!known.isEmpty() && known.contains(bssid)) || bssid.size() < kShortestBSSID)
        return;
    // The first BSSID is stored alone and later ones are appended after ';', so "a;b" becomes
    // "a;b;c".
    Settings::of(m_defaults).setKnownBSSIDs(ssid, known.isEmpty() ? bssid : known + u';' + bssid);
}

} // namespace Linkpace
