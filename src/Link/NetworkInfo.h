// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WifiInfo.h"

#include "Platform/InterfaceCounters.h"
#include "Platform/RtnetlinkMessages.h"

#include <QVariantMap>

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace Linkpace {

class NetworkSession;
class ResolvedDns;
class WifiClient;
struct WifiNetwork;

// What lies behind the link: the traffic of the links to the outside together, the local and
// router addresses, the public address and the DNS servers. One shared instance serves the windows;
// the traffic totals it keeps are moved on by every caller. Main thread only, unless said
// otherwise: the traffic operations (getNetworkTraffic, resetInfo, networkSpeed) share neither a
// socket nor state with the rest, so the link sampler may call them on a thread of its own (one
// thread at a time) while the main thread asks for addresses.
class NetworkInfo
{
public:
    // Keys of the traffic dictionary; each value is an unsigned 64-bit byte count.
    static inline const QString kCurrentReceivedBytes = QStringLiteral("curibytesStr");
    static inline const QString kCurrentSentBytes = QStringLiteral("curobytesStr");
    static inline const QString kTotalReceivedBytes = QStringLiteral("preTotalibytesStr");
    static inline const QString kTotalSentBytes = QStringLiteral("preTotalobytesStr");

    // Keys of the local-address dictionary.
    static inline const QString kLocalIP = QStringLiteral("localIP");
    static inline const QString kRouterIP = QStringLiteral("routerIP");

    static NetworkInfo &sharedInstance();
    // `publicAddressPage`: the echo page; absent, the public address is never asked. `wifi`:
    // the radio's client, or none.
    NetworkInfo(std::unique_ptr<InterfaceCounters> counters, std::optional<QUrl> publicAddressPage,
                WifiClient *wifi = nullptr);
    ~NetworkInfo();

    struct Traffic
    {
        TrafficTotals current; // since the previous query
        TrafficTotals totals;
        bool operator==(const Traffic &) const = default;
    };
    // Bytes received and sent over the links to the outside since the previous query by any
    // caller (0 at the first query), and those links' totals. Absent, with the console line
    // "sysctl: <reason>", when the counters cannot be read; the previous totals are kept for the
    // next query.
    std::optional<Traffic> networkTraffic();
    // The same as a dictionary under the keys above.
    std::optional<QVariantMap> getNetworkTraffic();
    // Forgets the previous totals: the next query reports 0 again.
    void resetInfo();
    // The latest query's dictionary.
    QVariantMap networkSpeed() const { return dictionary(m_networkSpeed); }

    // The primary interface's IPv4 address and its router ("localIP", "routerIP"), from the
    // default route with the lowest metric; none without a default route, a router, or an
    // address. `completion` runs before this returns, on the caller's thread.
    void
    getLocalIPAddress(const std::function<void(const std::optional<QVariantMap> &)> &completion);
    const QVariantMap &localIPAddresses() const { return m_localIPAddresses; }

    // The public address as the echo page sees it: the digits and dots of its text. None when the
    // request fails, times out (30 s without data, 60 s in all), is over 64 KiB or is not UTF-8.
    // Returns at once; `completion` runs later on a thread of the request's own.
    void getPublicIPAddress(std::function<void(const std::optional<QString> &)> completion);

    // The joined network as a dictionary ("apName", "signalQuality", "macAddress", "countrycode",
    // "bssid", "txrate", "channelwidth", "apChannel", "apNoise", "apSNR", "apChannelBand",
    // "PHYModel", "Security"); only "macAddress" while not joined; the previous dictionary when
    // there is not even an interface.
    QVariantMap getWifiInfo();
    // Every network a scan finds now (blocking for the scan); empty without an interface.
    QList<WifiInfo> getAllWifiInfo();
    // The first kind the network offers of WPA2 personal, none, WPA2 enterprise, WEP, WPA
    // personal, WPA enterprise, WPA/WPA2 personal; the unknown kind otherwise.
    static qint64 getNeighborSecurity(const WifiNetwork &network);
    // The modes it offers, asked in the order n, g, ac, a, b.
    static QList<qint64> getNeighborPhy(const WifiNetwork &network);

    // Dotted-quad IPv4 address of an interface; absent when it has none.
    static std::optional<QString> getIPAddressByInterfaceName(const QString &name);

    // The DNS servers, each followed by a line feed; " res_init result != 0" when the resolver
    // cannot be initialised. Where resolv.conf names only systemd-resolved's local stub, the
    // servers resolved uses for the default route's link (asked with a short time-out).
    static QString getDNSAddressesStr();
    static QString getDNSAddressesStr(const ResolvedDns &resolved);

    // "WEP", "WPAPersonal" or "None" for a raw security kind up to 10; absent beyond.
    static std::optional<QString> getSecurityStringbyLevel(qint64 level);

    // Byte counts as bits in binary steps ("1.50Mb") and as rates in decimal steps ("12.0M/s").
    static QString friendlyMemSizeNumber(quint64 bytes);
    static QString friendlySpeedNumber(quint64 bytes);
    // {"unit": "G/s", "M/s" or "K/s", "speed": the number}; absent up to 1000 bits.
    static std::optional<QVariantMap> friendlySpeedInfo(quint64 bytes);

    // "High(90%)", "Medium(50%)", "Low(30%)" or "Unusable(28%)" for an RSSI (quality 2 × (r +
    // 100)).
    static QString signalQualityText(qint64 rssi);
    // RSSI + 100 as a percentage, at least "0%".
    static QString signalStrengthText(qint64 rssi);

private:
    static QVariantMap dictionary(const Traffic &traffic);

    // The traffic operations' own: the counters keep a socket of their own.
    std::unique_ptr<InterfaceCounters> m_counters;
    // Kept interface by interface, so that a change of the counted links moves no total.
    std::optional<InterfaceTraffic> m_previousReading; // none: no query yet
    Traffic m_networkSpeed;

    std::optional<QUrl> m_publicAddressPage;
    std::unique_ptr<NetworkSession> m_urlSession; // made on the first public-address request
    WifiClient *m_wifi;
    RtnetlinkSocket m_routes; // the local address's route dumps, apart from the counters' socket
    QVariantMap m_localIPAddresses;
    QVariantMap m_networkInfos;
};

} // namespace Linkpace
