// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WifiLink.h"
#include "WifiNetwork.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QThread;

namespace Linkpace {

// What the radio layer of one system offers. Every read may be called from any thread at the
// same time (the scanner reads from the thread pool while the main thread reads the link) and
// blocks only briefly; a scan blocks until it has finished or failed. Nothing needs root.
class WifiBackend
{
public:
    virtual ~WifiBackend() = default;

    // The first wireless interface in station mode; absent when the machine has none.
    virtual std::optional<QString> defaultInterfaceName() = 0;

    // Present while the interface exists; absent when unknown.
    virtual std::optional<QString> hardwareAddress(const QString &interfaceName) = 0;
    // Up and not blocked by a radio kill switch.
    virtual bool powerOn(const QString &interfaceName) = 0;
    // The joined network; absent when not joined.
    virtual std::optional<WifiLink> link(const QString &interfaceName) = 0;

    // An active scan. On success the cached results are refreshed and returned; on failure
    // absent, with a description for the user in `error`.
    virtual std::optional<QList<WifiNetwork>> scan(const QString &interfaceName,
                                                   QString *error) = 0;
    // The networks of the last scan; absent when there is none.
    virtual std::optional<QList<WifiNetwork>> cachedScanResults(const QString &interfaceName) = 0;

    // Watches the joined network. `changed` runs on `thread` (which the caller owns and keeps
    // running until stopWatchingLink) with the interface's name whenever the interface joins,
    // leaves or roams. False with a description when the link cannot be watched.
    virtual bool watchLink(QThread *thread, std::function<void(const QString &)> changed,
                           QString *error) = 0;
    // Stops the callbacks; none runs once this returns.
    virtual void stopWatchingLink() = 0;
};

} // namespace Linkpace
