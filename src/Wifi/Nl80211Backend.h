// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinkWatch.h"
#include "WifiBackend.h"

namespace Linkpace {

// The system's radio through nl80211 (libnl), with no privileges: interface, station, survey,
// regulatory and scan-dump reads are open to every user. Active scans are asked of
// NetworkManager, else triggered directly (which needs CAP_NET_ADMIN); when neither is allowed
// a scan answers the kernel's cached results. Link events come from the "mlme" group.
class Nl80211Backend final : public WifiBackend
{
public:
    std::optional<QString> defaultInterfaceName() override;
    std::optional<QString> hardwareAddress(const QString &interfaceName) override;
    bool powerOn(const QString &interfaceName) override;
    std::optional<WifiLink> link(const QString &interfaceName) override;
    std::optional<QList<WifiNetwork>> scan(const QString &interfaceName, QString *error) override;
    std::optional<QList<WifiNetwork>> cachedScanResults(const QString &interfaceName) override;
    bool watchLink(QThread *thread, std::function<void(const QString &)> changed,
                   QString *error) override;
    void stopWatchingLink() override;

private:
    LinkWatch m_watch;
};

} // namespace Linkpace
