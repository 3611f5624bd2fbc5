#pragma once

#include "Platform/InterfaceCounters.h"

#include <QVariantMap>

#include <memory>
#include <optional>

namespace Linkpace {

// What lies behind the link: the traffic of all interfaces together, the local and router
// addresses, the public address and the DNS servers. One shared instance serves the windows; the
// traffic totals it keeps are moved on by every caller. Main thread only, unless said otherwise.
class NetworkInfo
{
public:
    // Keys of the traffic dictionary; each value is an unsigned 64-bit byte count.
    static inline const QString kCurrentReceivedBytes = QStringLiteral("curibytesStr");
    static inline const QString kCurrentSentBytes = QStringLiteral("curobytesStr");
    static inline const QString kTotalReceivedBytes = QStringLiteral("preTotalibytesStr");
    static inline const QString kTotalSentBytes = QStringLiteral("preTotalobytesStr");

    static NetworkInfo &sharedInstance();
    explicit NetworkInfo(std::unique_ptr<InterfaceCounters> counters);
    ~NetworkInfo();

    // Bytes received and sent by all interfaces since the previous query by any caller (0 at the
    // first query), and the totals. Absent, with the console line "sysctl: <reason>", when the
    // counters cannot be read; the previous totals are kept for the next query.
    std::optional<QVariantMap> getNetworkTraffic();
    // Forgets the previous totals: the next query reports 0 again.
    void resetInfo();
    const QVariantMap &networkSpeed() const { return m_networkSpeed; }

    // Dotted-quad IPv4 address of an interface; absent when it has none.
    static std::optional<QString> getIPAddressByInterfaceName(const QString &name);

    // The DNS servers, each followed by a line feed; " res_init result != 0" when the resolver
    // cannot be initialised.
    static QString getDNSAddressesStr();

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
    std::unique_ptr<InterfaceCounters> m_counters;
    quint64 m_preTotalibytes = 0; // 0: no query yet
    quint64 m_preTotalobytes = 0;
    QVariantMap m_networkSpeed;
};

} // namespace Linkpace
