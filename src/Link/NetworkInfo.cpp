// SPDX-License-Identifier: GPL-3.0-or-later
#include "NetworkInfo.h"

#include "EchoPage.h"
#include "Http/NetworkSession.h"

#include "Basics/WifiTexts.h"
#include "Platform/Console.h"
#include "Platform/DefaultRoute.h"
#include "Platform/Endpoints.h"
#include "Platform/InterfaceAddress.h"
#include "Platform/ResolvedDns.h"
#include "Platform/Resolver.h"
#include "Wifi/WifiClient.h"
#include "Wifi/WifiInterface.h"

#include <cmath>

namespace Linkpace {

namespace {

// Two decimals below 10, one below 100, none from 100.
QString withDecimals(long double value, const char *unit)
{
    // Examples: 8.0 gives "8.00", 42.5 gives "42.5", and 123.4 gives "123".
    const int decimals = value < 10 ? 2 : value < 100 ? 1 : 0;
    return QString::number(double(value), 'f', decimals) + QLatin1String(unit);
}

struct Scaled
{
    long double value;
    const char *unit;
};

// Bits in decimal steps; absent up to 1000 bits.
std::optional<Scaled> decimalRate(quint64 bytes)
{
    // Uses decimal steps on bits. For example, 1000000 bytes is 8000000 bits and gives 8 "M/s".
    // Exactly 1e6 bits stays at 1000 "K/s". Up to 125 bytes (1000 bits) there is no scaled value.
    const long double bits = (long double)bytes * 8;
    if (bits > 1e9L)
        return Scaled {bits / 1e9L, "G/s"};
    if (bits <= 1000)
        return std::nullopt;
    if (bits <= 1e6L)
        return Scaled {bits / 1000, "K/s"};
    return Scaled {bits / 1e6L, "M/s"};
}

} // namespace

NetworkInfo &NetworkInfo::sharedInstance()
{
    // Built on first call with the standard counters, the standard public address page and the
    // shared Wi-Fi client; it lives until the process ends.
    static NetworkInfo shared(std::make_unique<RtnetlinkCounters>(),
                              Endpoints::standard().url(Endpoints::PublicAddressUrl),
                              &WifiClient::shared());
    return shared;
}

NetworkInfo::NetworkInfo(std::unique_ptr<InterfaceCounters> counters,
                         std::optional<QUrl> publicAddressPage, WifiClient *wifi)
    : m_counters(std::move(counters))
    , m_publicAddressPage(std::move(publicAddressPage))
    , m_wifi(wifi)
{ }

NetworkInfo::~NetworkInfo() = default;

std::optional<NetworkInfo::Traffic> NetworkInfo::networkTraffic()
{
    QString error;
    auto reading = m_counters->traffic(&error);
    // A failed read leaves the previous reading in place, so the next good reading is compared
    // against it.
    if (!reading) {
        Console::printError(QStringLiteral("sysctl: ") + error);
        return std::nullopt;
    }
    // `current` is the change since the previous reading, zero on the first reading and after
    // resetInfo(). `totals` comes from sumOf on this reading alone.
    m_networkSpeed = {
        m_previousReading ? trafficBetween(*m_previousReading, *reading) : TrafficTotals {},
        sumOf(*reading),
    };
    m_previousReading = std::move(reading);
    return m_networkSpeed;
}

std::optional<QVariantMap> NetworkInfo::getNetworkTraffic()
{
    const std::optional<Traffic> traffic = networkTraffic();
    if (!traffic)
        return std::nullopt;
    return dictionary(*traffic);
}

QVariantMap NetworkInfo::dictionary(const Traffic &traffic)
{
    return {
        {kCurrentReceivedBytes, QVariant::fromValue(traffic.current.receivedBytes)},
        {kCurrentSentBytes, QVariant::fromValue(traffic.current.sentBytes)},
        {kTotalReceivedBytes, QVariant::fromValue(traffic.totals.receivedBytes)},
        {kTotalSentBytes, QVariant::fromValue(traffic.totals.sentBytes)},
    };
}

void NetworkInfo::resetInfo()
{
    // The next networkTraffic() then reports no current traffic, only totals.
    m_previousReading.reset();
}

void NetworkInfo::getLocalIPAddress(
    const std::function<void(const std::optional<QVariantMap> &)> &completion)
{
    QString error;
    // A result needs a primary route, a router on that route and an address on its interface. If
    // any is missing the result is nullopt. The completion runs before this returns in every case.
    const auto route = primaryRoute(m_routes, &error);
    const auto address = route ? getIPAddressByInterfaceName(route->interfaceName) : std::nullopt;
    if (!route || !route->router || !address) {
        completion(std::nullopt);
        return;
    }
    // The result is kept in m_localIPAddresses as well as passed on.
    m_localIPAddresses = {{kLocalIP, *address}, {kRouterIP, *route->router}};
    completion(m_localIPAddresses);
}

void NetworkInfo::getPublicIPAddress(std::function<void(const std::optional<QString> &)> completion)
{
    if (!m_publicAddressPage) {
        completion(std::nullopt);
        return;
    }
    // The session is made on first use and kept, so every later lookup shares its thread. The
    // completion runs on that thread, not the caller's.
    if (!m_urlSession)
        m_urlSession = std::make_unique<NetworkSession>(QStringLiteral("public address"));
    constexpr qint64 kMaxBytes = 64 * 1024;
    // Reads at most 64 KiB of the page, and fails after 30 s without data or 60 s overall. Any
    // failure is printed and reported as nullopt.
    m_urlSession->fetch(
        *m_publicAddressPage, kMaxBytes,
        [completion = std::move(completion)](const NetworkSession::Reply &reply) {
            if (reply.error) {
                Console::print(*reply.error);
                completion(std::nullopt);
                return;
            }
            completion(EchoPage::publicAddress(reply.data));
        },
        30000, 60000);
}

QVariantMap NetworkInfo::getWifiInfo()
{
    const auto interface = m_wifi ? m_wifi->interface() : nullptr;
    const auto link = interface ? interface->link() : std::nullopt;
    const auto hardwareAddress = interface ? interface->hardwareAddress() : std::nullopt;
    // Full details appear only when joined to a named network. Missing values fall back to 0,
    // empty text or a default channel.
    if (link && link->ssid) {
        const qint64 rssi = link->rssiValue.value_or(0);
        const qint64 noise = link->noiseMeasurement.value_or(0);
        const WifiChannel channel = link->wlanChannel.value_or(WifiChannel {});
        // Each text function is given the raw value as qint64 and the WifiInfo form.
        const auto text = [](auto function, auto raw) {
            return function(qint64(raw), WifiTextForm::WifiInfo);
        };
        // apSNR is rssi minus noise. For example, -60 and -95 give 35. A missing noise value
        // counts as 0, so the result would then be -60.
        m_networkInfos = {
            {"apName", *link->ssid},
            {"signalQuality", rssi},
            {"macAddress", hardwareAddress.value_or(QString())},
            {"countrycode", link->countryCode.value_or(QString())},
            {"bssid", link->bssid.value_or(QString())},
            {"txrate", link->transmitRate.value_or(0.0)},
            {"channelwidth", text(channelWidthText, channel.channelWidth)},
            {"apChannel", channel.channelNumber},
            {"apNoise", noise},
            {"apSNR", rssi - noise},
            {"apChannelBand", text(channelBandText, channel.channelBand)},
            {"PHYModel", text(phyModeText, link->activePHYMode.value_or(CWPHYMode(-1)))},
            {"Security", text(securityText, link->security.value_or(CWSecurity::Unknown))},
        };
    } else if (hardwareAddress) {
        // Without a joined network, only the hardware address is kept. With neither, the map from
        // the previous call is returned unchanged.
        m_networkInfos = {{"macAddress", *hardwareAddress}};
    }
    return m_networkInfos;
}

QList<WifiInfo> NetworkInfo::getAllWifiInfo()
{
    const auto interface = m_wifi ? m_wifi->interface() : nullptr;
    // A missing interface or a failed scan gives an empty list.
    const auto networks = interface ? interface->scanForNetworksWithName({}) : std::nullopt;
    QList<WifiInfo> infos;
    for (const WifiNetwork &network : networks.value_or(QList<WifiNetwork>())) {
        const WifiChannel channel = network.wlanChannel.value_or(WifiChannel {});
        infos.append({network.ssid.value_or(QString()), network.bssid.value_or(QString()),
                      network.rssiValue.value_or(0), network.noiseMeasurement.value_or(0),
                      network.beaconInterval.value_or(0), network.countryCode.value_or(QString()),
                      channel.channelNumber, qint64(channel.channelWidth),
                      qint64(channel.channelBand), getNeighborSecurity(network),
                      getNeighborPhy(network)});
    }
    return infos;
}

qint64 NetworkInfo::getNeighborSecurity(const WifiNetwork &network)
{
    using S = CWSecurity;
    // The first kind supported, in this order, wins. A network supporting both WPAPersonal and
    // WPA2Personal reports WPA2Personal. If none is supported the result is Unknown.
    for (S kind : {S::WPA2Personal, S::None, S::WPA2Enterprise, S::WEP, S::WPAPersonal,
                   S::WPAEnterprise, S::WPAPersonalMixed}) {
        if (network.supportsSecurity(kind))
            return qint64(kind);
    }
    return qint64(S::Unknown);
}

QList<qint64> NetworkInfo::getNeighborPhy(const WifiNetwork &network)
{
    using M = CWPHYMode;
    QList<qint64> modes;
    // Lists every supported mode in this order; the list may be empty.
    for (M mode : {M::Mode11n, M::Mode11g, M::Mode11ac, M::Mode11a, M::Mode11b}) {
        if (network.supportsPHYMode(mode))
            modes.append(qint64(mode));
    }
    return modes;
}

std::optional<QString> NetworkInfo::getIPAddressByInterfaceName(const QString &name)
{
    return interfaceIPv4Address(name);
}

QString NetworkInfo::getDNSAddressesStr()
{
    return getDNSAddressesStr(ResolvedDns::system());
}

QString NetworkInfo::getDNSAddressesStr(const ResolvedDns &resolved)
{
    // If the resolver's configuration cannot be read, a fixed error text is returned instead of a
    // list.
    auto servers = Resolver::nameServers();
    if (!servers)
        return QStringLiteral(" res_init result != 0");
    // systemd-resolved's stub says nothing of the servers behind it; resolved itself does.
    if (ResolvedDns::onlyLocalStub(*servers)) {
        // Asks resolved for the servers of the primary route's interface, using index 0 when there
        // is no route. An empty answer keeps the stub's own list.
        RtnetlinkSocket routes;
        QString error;
        const auto route = primaryRoute(routes, &error);
        const QStringList behind = resolved.servers(route ? route->interfaceIndex : 0);
        if (!behind.isEmpty())
            servers = behind;
    }
    QString text;
    for (const QString &server : *servers)
        text += server + u'\n';
    return text;
}

std::optional<QString> NetworkInfo::getSecurityStringbyLevel(qint64 level)
{
    // Level 1 gives "WEP" and 2 gives "WPAPersonal". Level 0 and levels 3 to 10 give "None". Any
    // other level, such as 11 or -1, has no text.
    if (level == 1)
        return QStringLiteral("WEP");
    if (level == 2)
        return QStringLiteral("WPAPersonal");
    if (level == 0 || (level >= 3 && level <= 10))
        return QStringLiteral("None");
    return std::nullopt;
}

QString NetworkInfo::friendlyMemSizeNumber(quint64 bytes)
{
    // Uses binary steps, unlike decimalRate. For example, 200 bytes is 1600 bits, which is above
    // 1024, so 1600/1024 gives "1.56Kb". Up to 1024 bits the plain count is used, so 100 bytes
    // gives "800b".
    const long double bits = (long double)bytes * 8;
    if (bits > 1073741824.0L)
        return withDecimals(bits / 1073741824.0L, "Gb");
    if (bits <= 1024)
        return QString::number(bytes * 8) + u'b';
    if (bits <= 1048576.0L)
        return withDecimals(bits / 1024, "Kb");
    return withDecimals(bits / 1048576.0L, "Mb");
}

QString NetworkInfo::friendlySpeedNumber(quint64 bytes)
{
    if (const auto rate = decimalRate(bytes))
        return withDecimals(rate->value, rate->unit);
    // Up to 1000 bits the plain count is used, so 100 bytes gives "800b".
    return QString::number(bytes * 8) + u'b';
}

std::optional<QVariantMap> NetworkInfo::friendlySpeedInfo(quint64 bytes)
{
    const auto rate = decimalRate(bytes);
    // Gives nullopt for 125 bytes or fewer. Otherwise it returns the number and unit separately;
    // 1000000 bytes gives speed "8.00" and unit "M/s".
    if (!rate)
        return std::nullopt;
    const QString text = withDecimals(rate->value, "");
    return QVariantMap {{QStringLiteral("unit"), QString::fromLatin1(rate->unit)},
                        {QStringLiteral("speed"), text}};
}

QString NetworkInfo::signalQualityText(qint64 rssi)
{
    // An rssi of -100 maps to 0 and -50 maps to 100, so -60 gives 80, "Medium(80%)". The value is
    // not clamped, so -40 gives "High(120%)".
    const qint64 quality = 2 * (rssi + 100);
    const char *word = quality >= 90 ? "High"
        : quality >= 50              ? "Medium"
        : quality >= 30              ? "Low"
                                     : "Unusable";
    return QStringLiteral("%1(%2%)").arg(QLatin1String(word)).arg(quality);
}

QString NetworkInfo::signalStrengthText(qint64 rssi)
{
    // Computes rssi + 100, floored at 0: -60 gives "40%" and -110 gives "0%".
    return QStringLiteral("%1%").arg(std::max<qint64>(rssi + 100, 0));
}

} // namespace Linkpace
