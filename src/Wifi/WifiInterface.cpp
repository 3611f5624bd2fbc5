// SPDX-License-Identifier: GPL-3.0-or-later
#include "WifiInterface.h"

#include "WifiBackend.h"

namespace Linkpace {

WifiInterface::WifiInterface(std::shared_ptr<WifiBackend> backend, QString name)
    : m_backend(std::move(backend)), m_name(std::move(name))
{ }

// Each single-value accessor below makes its own link reading. Reading ssid and then bssid can
// therefore mix two different joins, while link() gives every value from one reading.
std::optional<WifiLink> WifiInterface::link() const
{
    return m_backend->link(m_name);
}

std::optional<QString> WifiInterface::ssid() const
{
    return linkValue(&WifiLink::ssid);
}

QByteArray WifiInterface::ssidData() const
{
    // Not being joined and being joined to a network with an empty SSID both give an empty array
    // here.
    const auto current = link();
    return current ? current->ssidData : QByteArray();
}

std::optional<QString> WifiInterface::bssid() const
{
    return linkValue(&WifiLink::bssid);
}

std::optional<QString> WifiInterface::countryCode() const
{
    return linkValue(&WifiLink::countryCode);
}

std::optional<QString> WifiInterface::hardwareAddress() const
{
    return m_backend->hardwareAddress(m_name);
}

std::optional<int> WifiInterface::rssiValue() const
{
    return linkValue(&WifiLink::rssiValue);
}

std::optional<int> WifiInterface::noiseMeasurement() const
{
    return linkValue(&WifiLink::noiseMeasurement);
}

std::optional<double> WifiInterface::transmitRate() const
{
    return linkValue(&WifiLink::transmitRate);
}

std::optional<WifiChannel> WifiInterface::wlanChannel() const
{
    return linkValue(&WifiLink::wlanChannel);
}

std::optional<CWPHYMode> WifiInterface::activePHYMode() const
{
    return linkValue(&WifiLink::activePHYMode);
}

std::optional<CWSecurity> WifiInterface::security() const
{
    return linkValue(&WifiLink::security);
}

bool WifiInterface::powerOn() const
{
    return m_backend->powerOn(m_name);
}

std::optional<QList<WifiNetwork>> WifiInterface::scanForNetworksWithName(const QString &name,
                                                                         QString *error) const
{
    // The name is turned into UTF-8 bytes and compared byte for byte with each network's ssidData,
    // so an SSID that is not valid UTF-8 can only be matched through the SSID overload.
    return scanForNetworksWithSSID(name.toUtf8(), error);
}

std::optional<QList<WifiNetwork>> WifiInterface::scanForNetworksWithSSID(const QByteArray &ssid,
                                                                         QString *error) const
{
    QString reason;
    // The backend scan refreshes its cache with every network found. The filter below works only
    // on the returned list, so cachedScanResults still holds networks of other SSIDs.
    auto networks = m_backend->scan(m_name, &reason);
    if (!networks) {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    if (!ssid.isEmpty())
        networks->removeIf(
            [&ssid](const WifiNetwork &network) { return network.ssidData != ssid; });
    return networks;
}

// Unlike a scan, this reads the backend's stored results and may be older than the current state
// of the radio.
std::optional<QList<WifiNetwork>> WifiInterface::cachedScanResults() const
{
    return m_backend->cachedScanResults(m_name);
}

} // namespace Linkpace
