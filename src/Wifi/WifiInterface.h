// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WifiLink.h"
#include "WifiNetwork.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace Linkpace {

class WifiBackend;

// One Wi-Fi interface. Every value is read from the system when asked (no copy goes stale), from
// any thread. Link values are absent while the interface is not joined, and whenever the system
// does not report them.
class WifiInterface final
{
public:
    WifiInterface(std::shared_ptr<WifiBackend> backend, QString name);

    QString interfaceName() const { return m_name; }

    std::optional<QString> ssid() const;
    QByteArray ssidData() const; // empty when not joined
    std::optional<QString> bssid() const;
    std::optional<QString> countryCode() const;
    std::optional<QString> hardwareAddress() const;
    std::optional<int> rssiValue() const; // dBm
    std::optional<int> noiseMeasurement() const; // dBm
    std::optional<double> transmitRate() const; // Mbit/s
    std::optional<WifiChannel> wlanChannel() const;
    std::optional<CWPHYMode> activePHYMode() const;
    std::optional<CWSecurity> security() const;
    bool powerOn() const;

    // Every link value in one reading.
    std::optional<WifiLink> link() const;

    // An active scan, blocking until it ends. Absent on failure with the reason in `error`.
    // A non-empty name or SSID keeps only the networks that carry it.
    std::optional<QList<WifiNetwork>> scanForNetworksWithName(const QString &name,
                                                              QString *error = nullptr) const;
    std::optional<QList<WifiNetwork>> scanForNetworksWithSSID(const QByteArray &ssid,
                                                              QString *error = nullptr) const;
    // The networks of the last scan, by this program or the system; absent when there is none.
    std::optional<QList<WifiNetwork>> cachedScanResults() const;

private:
    template<class T> std::optional<T> linkValue(std::optional<T> WifiLink::*field) const
    {
        const auto current = link();
        return current ? (*current).*field : std::nullopt;
    }

    std::shared_ptr<WifiBackend> m_backend;
    QString m_name;
};

} // namespace Linkpace
